/*
 * Runs a save export or import asked for on the command line and tells the caller whether to end
 * the program. Checks go from cheap to specific: both flags at once, then a usable save store,
 * then the item catalogue, then the transfer itself. Once a flag is seen, each path sets
 * `exitCode` and returns true; without one, `exitCode` is left untouched.
 */
#include "menu/save_commands.h"

#include <cstdio>
#include <optional>

#include "data/content_loader.h"
#include "data/save_file.h"
#include "engine/prefs/prefs.h"

namespace fw {

namespace {

// Returns the exit code for a failure, so a caller can print and set `exitCode` in one statement.
int Fail(const std::string& what) {
    std::fprintf(stderr, "fletchwar: %s\n", what.c_str());
    return 1;
}

}  // namespace

bool RunSaveCommand(const engine::AppOptions& options, const std::string& saveNotice, int& exitCode) {
    const bool exporting = options.Has("export-save"), importing = options.Has("import-save");
    if (!exporting && !importing) return false;
    if (exporting && importing) {
        std::fprintf(stderr, "fletchwar: --export-save and --import-save go one at a time\n");
        exitCode = 2;
        return true;
    }
    const std::string file = options.Get(exporting ? "export-save" : "import-save");
    if (!saveNotice.empty() || engine::Prefs::FilePath().empty()) {
        exitCode = Fail(std::string(exporting ? "cannot export" : "cannot import") + ": " + saveNotice);
        return true;
    }
    std::string catalogueError;
    // Read for both directions, but a failure here stops only the import; `catalogueError` is then
    // part of its message.
    const std::optional<ItemCatalogue> catalogue = SaveFile::GameCatalogue(catalogueError);
    if (exporting) {
        // Without the catalogue the items are exported unchecked; the import checks them.
        const SaveFile::Report r = SaveFile::Export(file, catalogue ? &*catalogue : nullptr);
        if (!r.ok) {
            exitCode = Fail("cannot export the save: " + r.error);
            return true;
        }
        std::printf("exported %zu keys of the save to %s\n", r.keys, file.c_str());
        for (const std::string& note : r.leftOut) std::printf("left out %s\n", note.c_str());
        exitCode = 0;
        return true;
    }
    // Tested before SaveFile::Import is called, which is what makes "nothing was changed" true.
    if (!catalogue) {
        exitCode = Fail("cannot import " + file + ": the item catalogue to check it against does not read (" +
                        catalogueError + "); nothing was changed");
        return true;
    }
    const SaveFile::Report r = SaveFile::Import(file, &*catalogue);
    if (!r.ok) {
        exitCode = Fail("cannot import " + file + ": " + r.error);
        return true;
    }
    std::printf("imported %zu keys of the save from %s; the save before it is kept as %s\n", r.keys, file.c_str(),
                r.backup.c_str());
    exitCode = 0;
    return true;
}

}  // namespace fw
