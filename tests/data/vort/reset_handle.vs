// A handle removed once; a target model rebuilt after a reset takes the slots of the first one.
load model "undefined.xml" format = open-psa;
build system top target-handle = S;
set BDD-indices top;
reset source-handle top S;
reset target-model;
build target-model;
set BDD-index pump 1;
set BDD-index top 1;
reset source-handle top S;
