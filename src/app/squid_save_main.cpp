// squid-save: reads and writes the game's encrypted save file as plain JSON text, for
// support and testing.
//
//   squid-save export FILE            prints the decrypted JSON text
//   squid-save import FILE < JSON     encrypts the JSON text into FILE (atomically)

#include <CLI/CLI.hpp>
#include <iostream>
#include <iterator>
#include <string>

#include "adapters/save_store.hpp"

namespace {

// Exit codes, also listed in --help.
enum Exit { ok = 0, noFile = 2, cannotDecrypt = 3, badInput = 4, cannotWrite = 5 };

int exportFile(const std::string& file, const std::string& password) {
    using Status = adapters::SaveFileText::Status;
    const adapters::SaveFileText read = adapters::readSaveFile(file, password);
    switch (read.status) {
        case Status::ok:
            std::cout << read.text;
            if (!read.text.ends_with('\n')) std::cout << '\n';
            return ok;
        case Status::missing:
        case Status::unreadable:
            std::cerr << "squid-save: " << file << ": " << read.problem << '\n';
            return noFile;
        case Status::undecryptable:
        case Status::notSaveDocument:
            break;
    }
    std::cerr << "squid-save: " << file << ": " << read.problem << '\n';
    return cannotDecrypt;
}

int importFile(const std::string& file, const std::string& password) {
    const std::string text{std::istreambuf_iterator<char>(std::cin),
                           std::istreambuf_iterator<char>()};
    std::string problem;
    if (adapters::writeSaveFile(file, text, password, &problem)) return ok;
    std::cerr << "squid-save: " << (problem.starts_with("not a save") ? "standard input" : file)
              << ": " << problem << '\n';
    return problem.starts_with("not a save") ? badInput : cannotWrite;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Reads and writes the game's encrypted save file as JSON text."};
    app.require_subcommand(1);
    app.fallthrough();
    app.footer(
        "Exit codes: 0 done, 2 no such file or not a readable file, 3 wrong password or damaged "
        "file, 4 standard input is not a save document, 5 the file cannot be written.");
    // No default shown in --help: the password is never printed.
    std::string password{adapters::kDefaultSavePassword};
    app.add_option("--password", password, "Password of the save file (default: the game's)");

    std::string file;
    CLI::App* exportCommand = app.add_subcommand("export", "Print the decrypted JSON text of FILE");
    exportCommand->add_option("FILE", file, "The save file")->required();
    CLI::App* importCommand =
        app.add_subcommand("import", "Encrypt JSON text from standard input into FILE");
    importCommand->add_option("FILE", file, "The save file to write")->required();

    CLI11_PARSE(app, argc, argv);
    return exportCommand->parsed() ? exportFile(file, password) : importFile(file, password);
}
