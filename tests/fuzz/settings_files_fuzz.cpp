// Feeds arbitrary bytes to the readers of the options file, the registry store, the scrambled
// word lists and the tokenizer.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include "core/settings.h"
#include "host/files.h"
#include "host/registry.h"
#include "platform/misc.h"
#include "platform/str_tok.h"
#include "fuzz_scratch.h"

// Writes the same bytes to one file after another and runs the matching reader on each, then
// splits them in memory. The scratch folder has to be entered first, because the file names are
// relative.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzscratch::Enter();
    std::string bytes(reinterpret_cast<const char*>(data), size);

    host::WriteWholeFile("QVOpciones.cfg", bytes, false);
    ReadOptionsFile();
    ReadVolumeOption("Efectos");
    // Writes the options back after the read, so values taken from arbitrary text pass through the
    // writer too.
    WriteOptionsFile();

    host::HKEY key = nullptr;
    if (host::RegCreateKeyEx(host::HKEY_CURRENT_USER, SETTINGS_REGISTRY_KEY, &key) == host::ERROR_SUCCESS) {
        std::string keyFile = host::RegistryStoreFolder() + "/Software/Calvimoret/Quorvalen/Settings.reg";
        host::WriteWholeFile(keyFile, bytes, false);
        uint32_t value = 0;
        // Tells the query how many bytes the value can hold.
        DWORD sizeRead = sizeof value;
        host::RegQueryValueEx(key, "Magic", nullptr, &value, &sizeRead);
        host::RegSetValueEx(key, "ShortCut0", host::REG_DWORD, &value, sizeof value);
        host::RegCloseKey(key);
    }

    host::WriteWholeFile("list.txt", bytes, false);
    CMisc misc;
    misc.DescrambleFile("list.txt", "list.tmp");

    // The text ends at the first NUL, so later bytes never reach the tokenizer.
    CStrTok tok(bytes.c_str(), "\n =\t,");
    for (int i = 0; i < 100000 && tok.NextToken(); ++i) {
    }
    return 0;
}
