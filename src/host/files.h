// File access with Windows path rules: '\' separators, names matched without regard to letter
// case component by component, and Windows text mode.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

namespace host {

// The host path of a program path: '\' becomes '/', and each component is matched without
// regard to case against what exists (a component that matches nothing is kept as written).
std::string MapPath(const std::string& programPath);
// The folder that relative program paths resolve in (an absolute path; empty: the process's
// working folder, the default). Set once, before any file is opened.
void SetProgramFolder(const std::string& folder);

// fopen with the program's path; mode "rt"/"wt" is text mode, "rb"/"wb" binary.
FILE* OpenFile(const std::string& programPath, const char* mode);
bool FileExists(const std::string& programPath);
bool CreateDirectory(const std::string& programPath);
bool DeleteFile(const std::string& programPath);

// Creates a new empty file that only this user can read and write, with a unique name that
// begins with the prefix, in the system's temporary folder; returns its path, empty on failure.
std::string CreatePrivateTempFile(const char* prefix);

// Reads a whole file; in text mode CRLF becomes LF. False when it cannot be opened.
bool ReadWholeFile(const std::string& programPath, std::string* contents, bool textMode);
// Writes a whole file; in text mode LF becomes CRLF.
bool WriteWholeFile(const std::string& programPath, const std::string& contents, bool textMode);

// Replaces a file's contents through a file written beside it and moved over it, so a failed
// write leaves the old contents; the new file gets the given permission bits.
bool ReplaceFile(const std::string& programPath, const std::string& contents, unsigned permissions = 0644);

// The lines of a text without their line ends (LF or CRLF); a last line without an end counts.
std::vector<std::string> SplitLines(const std::string& text);

}  // namespace host
