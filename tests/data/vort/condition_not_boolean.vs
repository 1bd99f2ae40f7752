x == 1;
if x skip;
