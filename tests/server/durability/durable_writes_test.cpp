// What reaches the disk before the server says a change is done, watched from
// outside with strace: an acknowledged insert has its log synced before the
// reply leaves, and an archive or a restored database is synced, file and
// folder, before it takes its final name.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// One system call as strace wrote it: the thread, the call, and its first
// argument's descriptor, shown as the path or the socket it stands for.
struct TracedCall {
  int thread = 0;
  std::string name;
  std::string target;
  std::string arguments;
};

// The descriptor's annotation of "5</path>" or "7<TCP:[a:1->b:2]>".
std::string descriptorTarget(const std::string& arguments) {
  static const std::regex socket(R"(^\d+<(TCP6?:\[.*?\])>)");
  static const std::regex path(R"(^\d+<(.*?)>[,)])");
  std::smatch match;
  if (std::regex_search(arguments, match, socket) || std::regex_search(arguments, match, path)) return match[1];
  return "";
}

std::vector<TracedCall> readTrace(const std::string& file) {
  static const std::regex start(R"(^(\d+)\s+([a-z0-9_]+)\((.*)$)");
  std::vector<TracedCall> calls;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    std::smatch match;
    if (!std::regex_match(line, match, start)) continue;  // "<... resumed>" and signals
    calls.push_back({std::stoi(match[1]), match[2], descriptorTarget(match[3]), match[3]});
  }
  return calls;
}

struct ScenarioRun {
  int status = -1;
  std::map<std::string, std::string> printed;  // "name value" lines
  std::vector<TracedCall> calls;
};

const char* kTracedCalls = "trace=write,writev,pwrite64,pwritev,pwritev2,sendto,sendmsg,fsync,fdatasync,"
                           "rename,renameat,renameat2";

ScenarioRun runTraced(const TempFolder& folder, const std::string& arguments) {
  const std::string trace = folder.file("trace.txt"), out = folder.file("out.txt");
  // LeakSanitizer stops the threads with ptrace of its own, which a traced
  // process can't: the leak check is the untraced runs' job.
  const char* asan = std::getenv("ASAN_OPTIONS");
  const std::string command = "ASAN_OPTIONS='" + std::string(asan ? asan : "") + ":detect_leaks=0' strace -f -qq -yy -s 4096 -e " + std::string(kTracedCalls) + " -o '" + trace + "' '" +
                              KESTRELON_TRACED_SCENARIO + "' " + arguments + " > '" + out + "'";
  ScenarioRun run;
  run.status = std::system(command.c_str());
  std::ifstream printed(out);
  for (std::string name, value; printed >> name && std::getline(printed >> std::ws, value);) run.printed[name] = value;
  run.calls = readTrace(trace);
  return run;
}

bool isSync(const TracedCall& call) { return call.name == "fsync" || call.name == "fdatasync"; }
bool isWrite(const TracedCall& call) { return call.name.starts_with("write") || call.name.starts_with("pwrite"); }
bool isSend(const TracedCall& call) { return isWrite(call) || call.name == "sendto" || call.name == "sendmsg"; }

TEST(DurableWrites, AnAcknowledgedInsertHasItsLogSyncedBeforeItsReplyIsSent) {
  TempFolder folder("kestrelon-traced");
  const ScenarioRun run = runTraced(folder, "insert");
  ASSERT_EQ(run.status, 0) << "the traced insert did not run (is strace installed?)";
  ASSERT_TRUE(run.printed.contains("port") && run.printed.contains("database"));
  const std::string log = run.printed.at("database") + "-wal";
  const std::string serverSide = ":" + run.printed.at("port") + "->";

  // The insert's reply: the last thing the server sent on a client's socket.
  std::optional<std::size_t> reply;
  for (std::size_t i = 0; i < run.calls.size(); ++i)
    if (isSend(run.calls[i]) && run.calls[i].target.starts_with("TCP") &&
        run.calls[i].target.find(serverSide) != std::string::npos)
      reply = i;
  ASSERT_TRUE(reply) << "no reply of the server in the trace";
  const int worker = run.calls[*reply].thread;

  std::optional<std::size_t> lastLogWrite, syncAfterIt;
  for (std::size_t i = 0; i < *reply; ++i) {
    const TracedCall& call = run.calls[i];
    if (call.thread != worker || call.target != log) continue;
    if (isWrite(call)) lastLogWrite = i, syncAfterIt.reset();
    if (isSync(call) && lastLogWrite) syncAfterIt = i;
  }
  ASSERT_TRUE(lastLogWrite) << "the worker that replied wrote nothing to " << log;
  EXPECT_TRUE(syncAfterIt) << "the reply left before the log's last pages were synced";
}

TEST(DurableWrites, AnArchiveAndARestoredDatabaseAreSyncedFileAndFolderBeforeTheyTakeTheirNames) {
  TempFolder folder("kestrelon-traced");
  const fs::path work = fs::path(folder.path()) / "work";
  fs::create_directory(work);
  const ScenarioRun run = runTraced(folder, "archive '" + work.string() + "'");
  ASSERT_EQ(run.status, 0) << "the traced archive and restore did not run";

  static const std::regex renamePaths(R"re("([^"]+)",.*"([^"]+)")re");
  for (const std::string& finalName : {run.printed.at("archive"), run.printed.at("restored")}) {
    SCOPED_TRACE(finalName);
    const std::string parent = fs::path(finalName).parent_path().string();
    std::optional<std::size_t> rename;
    std::string replacement;
    for (std::size_t i = 0; i < run.calls.size(); ++i) {
      std::smatch paths;
      if (run.calls[i].name.starts_with("rename") && std::regex_search(run.calls[i].arguments, paths, renamePaths) &&
          paths[2] == finalName)
        rename = i, replacement = paths[1];
    }
    ASSERT_TRUE(rename) << "no rename into " << finalName;
    std::optional<std::size_t> fileSynced, folderSynced, folderSyncedAfter;
    for (std::size_t i = 0; i < run.calls.size(); ++i) {
      if (!isSync(run.calls[i])) continue;
      if (i < *rename && run.calls[i].target == replacement) fileSynced = i, folderSynced.reset();
      if (i < *rename && run.calls[i].target == parent && fileSynced) folderSynced = i;
      if (i > *rename && run.calls[i].target == parent && !folderSyncedAfter) folderSyncedAfter = i;
    }
    EXPECT_TRUE(fileSynced) << replacement << " was not synced before its rename";
    EXPECT_TRUE(folderSynced) << "the folder was not synced between the file's sync and the rename";
    EXPECT_TRUE(folderSyncedAfter) << "the folder was not synced after the rename";
  }
}

}  // namespace
