// Settings that succeed, then a reset with one argument too many.
set option maximum-order 12;
set option minimum-probability 0;
set option mission-time [10.0, 100.0];
set BDD-cache-size 1024;
set BDD-page-size 64;
reset target-model;
reset model;
reset model extra;
skip;
