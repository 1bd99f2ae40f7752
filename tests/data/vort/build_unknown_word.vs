skip;
build bdd top;
