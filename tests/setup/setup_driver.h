// Runs vexilo-setup-drive on a script, for the tests of the installer and
// its dialog library.
#pragma once

#include "tests/script_suite.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace setuptest {

struct DriverRun {
    int status = -1;
    std::vector<nlohmann::json> outputs; // one per print or control
    std::string err;
};

// A fresh temporary directory with home/ in it, removed by its destructor.
class TempTree {
  public:
    explicit TempTree(const std::string& name);
    ~TempTree();
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// "$TMP", which stands for the tree in the scripts and the arguments.
scriptsuite::Names NamesFor(const TempTree& tree);

// The command line that runs the driver (in --dialogs mode, or as the
// installer) with the extra arguments, with HOME = tree/home and
// XDG_DATA_HOME = tree/data.
std::string DriverCommand(bool dialogs, const TempTree& tree,
                          const std::vector<std::string>& args = {});

// Runs the driver with the script; "$TMP" in the script and the arguments
// becomes the tree.
DriverRun RunDriver(const std::string& script, bool dialogs, const TempTree& tree,
                    const std::vector<std::string>& args = {});

// The value at a key path of a JSON object: "symbols.DLGEVENT",
// "selection[1]". A missing key is null.
nlohmann::json At(const nlohmann::json& obj, const std::string& path);

// The driver's text argument for a text: a JSON string.
std::string Quoted(const std::string& text);

} // namespace setuptest
