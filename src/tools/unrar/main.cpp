// unrar: extracts RAR 4 and RAR 5 archives and volume sets for the downloader's post-processing.

#include "ArchiveStream.h"
#include "CommandLine.h"
#include "Console.h"
#include "ExitCodes.h"
#include "Extractor.h"
#include "Lister.h"
#include "platform/writeaside/WriteAside.h"

#include <archive.h>

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// An absolute path comes back as it is. A relative one is joined to the working folder, because
// extract() changes into the destination folder before the archive is opened. If getcwd fails, the
// path comes back unchanged.
std::string absolutePath(const std::string &path)
{
    if (!path.empty() && path[0] == '/')
        return path;
    char cwd[4096];
    if (!::getcwd(cwd, sizeof cwd))
        return path;
    return std::string(cwd) + "/" + path;
}

// Creates each prefix that ends at a '/', in order: "a/b/c" gives "a", then "a/b", then "a/b/c".
// The empty prefix of a leading '/' is skipped and folders that already exist are accepted
// (EEXIST). The final stat fails when the path names a file rather than a folder.
bool makeFolders(const std::string &path)
{
    std::string partial;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        partial = path.substr(0, end);
        if (!partial.empty() && ::mkdir(partial.c_str(), 0777) != 0 && errno != EEXIST)
            return false;
        // After the last component, end is path.size(), so start goes past it and the loop ends.
        start = end + 1;
    }
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The job it writes aside for: the one the program that runs it names (an archive joined into an
// NZB's destination is extracted as the NZB's job), else the archive's folder's.
std::string jobKey(const std::string &archive)
{
    const char *named = std::getenv(WriteAside::kJobVariable);
    if (named && *named)
        return named;
    // The fallback keeps the trailing '/': "/data/x.rar" gives "/data/". The archive path is
    // absolute here, so it always holds a '/'.
    return archive.substr(0, archive.find_last_of('/') + 1);
}

// Archive names are UTF-8 (RAR 5) or converted by libarchive: it needs a UTF-8 locale for that.
void useUtf8Locale()
{
    const char *set = std::setlocale(LC_ALL, "");
    // The locale is switched to C.UTF-8 only when the environment's locale cannot be set or its
    // codeset is not UTF-8.
    if (!set || std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0)
        std::setlocale(LC_ALL, "C.UTF-8");
}

int extract(const CommandLine &line, Console &console)
{
    ExtractOptions options;
    options.keepBroken = line.keepBroken;
    options.overwrite = line.overwrite;
    options.renameExisting = line.renameExisting;
    options.mode = line.command == CommandLine::Command::Test          ? ExtractOptions::Mode::Test
                   : line.command == CommandLine::Command::ExtractFlat ? ExtractOptions::Mode::WithoutPaths
                                                                       : ExtractOptions::Mode::WithPaths;
    // Resolved before the chdir below, so a relative archive name still points where the user
    // meant.
    const std::string archive = absolutePath(line.archive);
    options.jobKey = jobKey(archive);
    // Test mode writes nothing, so it neither creates nor enters a destination folder.
    if (options.mode != ExtractOptions::Mode::Test) {
        const std::string destination = line.destination.empty() ? "." : line.destination;
        if (!makeFolders(destination) || ::chdir(destination.c_str()) != 0) {
            console.error("Cannot create the folder " + destination + ": " + std::strerror(errno));
            return ExitCreateError;
        }
    }
    // A null pointer means no password. line outlives stream and extractor, so the pointer stays
    // valid.
    ArchiveStream stream(archive, line.hasPassword ? &line.password : nullptr, console);
    Extractor extractor(stream, console, options);
    return extractor.run();
}

} // namespace

int main(int argc, char **argv)
{
    useUtf8Locale();
    Console console;
    // argv[0], the program's own name, is left out of the arguments.
    const CommandLine line = CommandLine::parse(std::vector<std::string>(argv + 1, argv + argc));
    // The banner comes before the check of the parsed line, so it also shows on a usage error.
    console.text(std::string("\nUNRAR for Tessaquill+: RAR 4 and RAR 5 extraction with ") + archive_version_details()
                 + "\n");
    if (!line.error.empty()) {
        console.text(CommandLine::usage());
        console.error("Error: " + line.error);
        return ExitUsageError;
    }
    // Listing uses the archive path as given, with no absolute path and no change of folder.
    if (line.command == CommandLine::Command::List || line.command == CommandLine::Command::ListTechnical) {
        Lister lister(line.archive, line.hasPassword ? &line.password : nullptr, console);
        return lister.run(line.command == CommandLine::Command::ListTechnical);
    }
    return extract(line, console);
}
