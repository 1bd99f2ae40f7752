// Indexes below the top in both packages, one set by hand, then one past the entry table.
load model "undefined.xml" format = open-psa;
build target-model;
set BDD-indices top;
set BDT-indices top variable-ordering-heuristic = CPFLM;
set BDT-index pump 8191;
set randomizer-seed 7;
set BDD-index pump 8192;
