// A check needs a built target model.
load model "undefined.xml" format = open-psa;
check model;
