// The UI archive packed into the program's own data (library vesquith_ui_lodex): the address
// of its bytes and their size. The bytes are writable so that the program can give them to
// its heap once the archive has been read; it then sets both to 0.
#pragma once

extern unsigned char* kUiLodex;
extern unsigned int kUiLodexSize;
