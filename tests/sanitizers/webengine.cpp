// Linked, in a sanitizer build, into every test executable labelled "webengine": the shared
// test main then turns off the one AddressSanitizer check that Qt WebEngine's own code fails
// (see test_main.cpp). A test executable that opens web pages needs the label.
extern "C" const bool vestaraRunsTheWebEngine = true;
