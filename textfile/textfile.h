// textfile.h: text files as the old PC's text mode kept them.
//
// Reading drops every carriage return and ends at the first byte 26 (Ctrl-Z);
// writing turns each line feed into carriage return + line feed. Every byte
// 0..255 is data. Files move in large blocks, never a system call per byte,
// and every error is kept: a read or write that failed makes close_text fail
// with errno saying why, so a program never reports a failure as success.
//
// A copy never destroys what it replaces: open_copy writes a regular
// destination under a temporary name in the same directory, and close_copy
// renames it over the destination only after every byte was written and the
// file closed. A failed or interrupted copy leaves the destination as it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

struct TextFile {
  unsigned char* next;  // reading: the next character; writing: the next free place
  unsigned char* end;   // reading: past the last character; writing: past the last free place
  // The rest belongs to textfile.cpp.
  int fd = -1;
  bool writing = false;
  bool created = false;  // this stream made the file, so a failed copy removes it again
  bool ended = false;    // reading: the end of the file or a Ctrl-Z has been seen
  int error = 0;         // the first errno of a failed read or write; 0 while all is well
  // Reading as stored: a carriage return that ended the last block waits for the next one.
  bool carried_return = false;
  std::string name;
  std::string temporary;  // a copy's temporary file, renamed over "target" when closed
  std::string target;
  // A copy's last step at the close (copy.cpp): its temporary file renamed
  // over the target, "error" set when that fails, or removed after an error.
  void (*finish)(TextFile* file) = nullptr;
  unsigned char* buffer = nullptr;  // reading: the block read; writing: the bytes to go
};

// Mode "r" reads; "w" creates or empties and writes, and a write to a pipe
// nobody reads is an error (EPIPE), not the end of the program. Null on
// failure, errno saying why; a directory cannot be opened.
TextFile* open_text(const char* name, const char* mode);

// Opens "name" to receive a copy of "source", which is refused when both are
// the same file (hard and symbolic links included), judged on the files
// actually opened. A regular destination is written under a temporary name
// in its directory (a symbolic link's in the directory of the file it points
// to; a link to nothing is refused and left alone); it will keep the
// permission bits and, where allowed, the owner of the file it replaces.
// Anything else (a device, a pipe, a terminal) is written in place. Until the
// copy is closed, an exit step (exit_steps.h) removes the temporary file if
// the program ends, by exit or by Ctrl-C, Ctrl-\, SIGTERM, SIGHUP or SIGPIPE.
// One copy at a time; null on failure.
TextFile* open_copy(const char* name, const TextFile* source);

// Writes out what is buffered and closes. False when this or any earlier read
// or write of the stream failed, errno saying why; a file the stream created
// is then removed, so a failed copy leaves nothing behind. A copy is renamed
// over its destination here, once it is complete and closed.
bool close_text(TextFile* file);

// Closes the source, then the copy. When the source failed to read, the copy
// is thrown away and the destination stays as it was. False when either failed.
bool close_copy(TextFile* source, TextFile* copy);

// The slow halves of text_getc and text_putc.
int text_refill(TextFile* file);
bool text_put_slow(int ch, TextFile* file);

// The next character, 0..255, or EOF at the end (or after a read error).
inline int text_getc(TextFile* file) {
  return file->next < file->end ? *file->next++ : text_refill(file);
}

// Writes one character; false once a write has failed.
inline bool text_putc(int ch, TextFile* file) {
  if (ch == '\n' || file->next >= file->end) return text_put_slow(ch, file);
  *file->next++ = static_cast<unsigned char>(ch);
  return true;
}

// Block-wise forms of the two, for long files: the next characters, at most
// "most" of them (empty at the end), and a run of characters written at once
// (false once a write has failed).
std::span<const unsigned char> text_block(TextFile* file, std::size_t most = 65536);
bool text_write(TextFile* file, std::span<const unsigned char> block);

// Blocks as the file stores them, for programs that treat whole blocks at
// once: the next bytes up to the first Ctrl-Z, carriage returns kept (empty at
// the end). A carriage return and the line feed after it always come in the
// same block. Such blocks are counted with textfast::chosen().tally (a
// carriage return counts as nothing) and written with the two below.
std::span<const unsigned char> text_stored_block(TextFile* file);

// Writes the characters of a stored block as text_putc would, each once or
// each twice: the carriage returns dropped, each line feed written as CR LF
// (so twice: CR LF CR LF). A large block that this leaves unchanged, a CR LF
// text, is written from where it is. False once a write has failed.
bool text_write_stored(TextFile* file, std::span<const unsigned char> block);
bool text_write_twice(TextFile* file, std::span<const unsigned char> block);

// What a text counter counts in the rest of the file, read as text_stored_block
// gives it: a word at every space and every line feed, a line at every line
// feed, a letter at every A-Z and a-z. The counts are exact far beyond 16 bits;
// a read that failed leaves them short and makes close_text fail.
struct TextTally {
  std::uint64_t words = 0, lines = 0, letters = 0;
};
TextTally text_tally(TextFile* file);

// Whether "name" is the file "file" reads: the same device and inode, so a
// hard link or a symbolic link to it counts too.
bool same_file(const TextFile* file, const char* name);

// Reports why the last opening or closing failed on standard error, as
// "program: NAME: the system's reason" or a reason of the copy's own ("A and
// B are the same file"), and ends the program with status 1.
[[noreturn]] void file_failed();
