// The files and folders a process removes when a signal stops it: the
// temporary files of outputs not yet in place, private temporary folders.
#pragma once

#include <string>

namespace ewhost::formats {

// Holds a path to be removed (a file, or an empty folder) if the process is
// stopped by SIGINT, SIGTERM or (where there is one) SIGHUP; paths held later
// are removed first, so a folder's files go before the folder. A call puts
// the handlers in front of the signals' handlers (where they are not there
// yet): they remove the held paths and then pass the signal on to the
// handler that was there before, or end the process as the signal would
// have; a signal the process ignores stays ignored. Returns a ticket
// for forgetRemoval, or -1 when the path is too long or too many are held (it
// is then not removed on a stop).
int removeIfStopped(const std::string &path);

// The path of the ticket is no longer removed on a stop (it was put in place
// or removed). Does nothing for -1.
void forgetRemoval(int ticket);

}  // namespace ewhost::formats
