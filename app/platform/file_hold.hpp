#pragma once
// A user's file held open for reading while a write builds on it and replaces it, under a read
// lease where the system gives one, so that the write never builds on a file another program is
// writing, and sees one that starts writing it meanwhile.
#include <expected>
#include <filesystem>
#include <string>

#include "app/platform/file_identity.hpp"
#include "engine/support/expected.hpp"

namespace vaz {

// Why a file was not held: another program had it open for writing past the wait (`busy`; `text`
// is the whole refusal, naming the file), or it could not be opened (`text` is the system's cause).
struct HoldFailure {
  bool busy = false;
  std::string text;
};

// The system grants a read lease only while no process has the file open for writing, and breaks
// it as soon as one opens the file for writing or truncates it; that program then waits until the
// lease is given up (at most the system's lease-break time, 45 s unless set otherwise). So while
// the lease stands nobody has written the file since it was taken, and nobody writes it before the
// hold ends. A program that saves a file in place (open with truncation, then write, as the game
// client does) therefore never has its save cut off or lost by a write that holds the file.
//
// The lease is given only to the file's owner (or a process that may lease any file) and only on
// local file systems: a file of another user's, a network or FUSE folder, or a system with leases
// turned off give none, and the file is held without one. Such a write sees another program only
// through the file's identity (see FileIdentity), which a program that truncated the file before
// the read, or that opened it and writes only after the write's last look, does not change in
// time.
//
// The break is signalled with a signal that is ignored unless handled and sent to no process, so
// it never ends the program; the hold asks whether its lease still stands instead.
class FileHold {
 public:
  // Opens the file at `path` (a link followed) for reading without blocking and takes the lease.
  // While another program has the file open for writing, it asks again for a few seconds, then
  // refuses, naming `named`, the file the write was asked for.
  static std::expected<FileHold, HoldFailure> open(const std::filesystem::path& path,
                                                   const std::filesystem::path& named);
  FileHold(FileHold&& other) noexcept;
  FileHold(const FileHold&) = delete;
  FileHold& operator=(const FileHold&) = delete;
  FileHold& operator=(FileHold&&) = delete;
  // Gives up the lease: a program waiting to write the file goes on.
  ~FileHold();

  // The whole file from its start: only a regular file of at most the read limit.
  Result<FileText> read() const;
  // The identity of the held file as it is now.
  Result<FileIdentity> identity() const;
  // Whether another program has opened the file for writing, or truncated it, since the hold was
  // taken; it waits for the hold to end before it writes. Never, without a lease.
  bool opened_for_writing() const;
  // Whether any program has the held file open for writing now, also one that is waiting on the
  // lease, seen as the refusal of a second lease. Never, without a lease.
  bool being_written() const;

 private:
  FileHold(int fd, bool leased) : fd_(fd), leased_(leased) {}

  int fd_ = -1;
  bool leased_ = false;
};

// The refusal of a write of `named` while another program had the file open for writing.
std::unexpected<std::string> being_written_elsewhere(const std::filesystem::path& named);

}  // namespace vaz
