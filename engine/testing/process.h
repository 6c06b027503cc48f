#pragma once
// Runs a program the way a person or CI would (the built app, a tool) and collects what it
// wrote: for tests of exit statuses and messages.
#include <string>
#include <vector>

namespace engine::test {

// The environment and folder a child process runs with.
struct ProcessOptions {
  // Changes to this process's environment: "NAME=value" sets, "NAME" removes.
  std::vector<std::string> env;
  // Folder to run in; empty: this process's own.
  std::string workDir;
};

// How a child process ended and what it printed.
struct ProcessResult {
  int exitCode = -1;  // -1 when it could not start or ended by a signal
  std::string out;    // stdout
  std::string err;    // stderr
};

ProcessResult RunProcess(const std::vector<std::string>& argv, const ProcessOptions& options = {});

}  // namespace engine::test
