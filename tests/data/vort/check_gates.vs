// The target model completes the undefined gate; the check reads the model as loaded.
load model "undefined.xml" format = open-psa;
build target-model;
check top-event;
check gates;
