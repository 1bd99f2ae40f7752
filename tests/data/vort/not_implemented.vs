skip;
load model "m.sbe" format = open-psa;
