// Runs a fuzz target over files (its corpus, its fixed crash inputs), for
// the test suite of builds without libFuzzer.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

// Feeds stored inputs one after another, within one process, to the fuzz target linked with it,
// taking each argument as a single file or as a directory of files.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv) {
    int count = 0;
    for (int i = 1; i < argc; ++i) {
        std::filesystem::path p = argv[i];
        std::vector<std::filesystem::path> files;
        if (std::filesystem::is_directory(p)) {
            // Subdirectories are not entered, and the files come in whatever order the file system
            // gives.
            for (auto& e : std::filesystem::directory_iterator(p))
                if (e.is_regular_file())
                    files.push_back(e.path());
        } else {
            files.push_back(p);
        }
        for (auto& f : files) {
            std::ifstream in(f, std::ios::binary);
            std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
            // An empty file is an input too: it reaches the target with size 0 and is counted.
            LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                   bytes.size());
            ++count;
        }
    }
    std::printf("%d inputs ran\n", count);
    return 0;
}
