// The target model completes the undefined parameter; the check reads the model as loaded.
load model "undefined.xml" format = open-psa;
build target-model;
check parameters;
