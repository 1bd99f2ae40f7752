// OV3CPreParser: the include pre-pass parser: registers the file named by each include
// declaration and builds the small pre-pass tree.
#pragma once

class OV3CPreLoader;

// 0 when accepted, also after a reported syntax error (the pre-loader's error mark tells it).
int OV3CPreParser_parse(OV3CPreLoader* preloader);
int OV3CPreParser_error(OV3CPreLoader* preloader, const char* message);
