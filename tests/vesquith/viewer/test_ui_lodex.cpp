// The program's packed UI archive, as the tests of the Viewer's start-up give it: each test
// points these at an archive it packed.
unsigned char* kUiLodex = nullptr;
unsigned int kUiLodexSize = 0;
