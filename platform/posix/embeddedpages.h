// Lets go of the pages of the program's embedded data that this process has mapped, once what
// was read from them has been copied out or played.
#pragma once

namespace plat {

// Reading one embedded picture maps in the pages around it too (the kernel maps file pages in
// runs), so a program that read its pictures in place would keep resident many it never shows.
// The backend copies what it reads and calls this: the pages go from the process (they stay in
// the file cache) and come back when read again. Does nothing unless the installed table lies
// in a read-only part of a loaded file, so a table in ordinary memory is never touched.
void releaseEmbeddedPages();

}  // namespace plat
