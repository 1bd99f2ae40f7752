skip;
build target-model;
