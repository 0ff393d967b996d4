#include "export_lib/Quembra.h"

#include <QDialog>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "export_lib/CExportDlg.h"
#include "export_lib/CFehlerprotokollDlg.h"
#include "export_lib/CFeldbeschreibungDlg.h"
#include "export_lib/CSatzKonverter.h"
#include "export_lib/ConverterMessageBoxAdapter.h"
#include "export_lib/LoadFeldbeschreibungen.h"
#include "export_lib/QuembraMessages.h"
#include "export_lib/QuembraStateGuard.h"

using namespace quembra;

namespace {

namespace fs = std::filesystem;

fs::path pathOf(const char* text) { return text ? fs::path(text) : fs::path(); }

// The error-log dialog of one conversion call; without a widget application there is none to
// show, and the log stays beside the output.
class CallErrorLog : public ErrorLogViewer {
public:
    void showErrorLog(const fs::path& logPath) override {
        if (!QuembraStateGuard::CanShowDialogs()) return;
        CFehlerprotokollDlg dialog;
        dialog.showErrorLog(logPath);
    }
};

// Both conversion exports: fixed length, no decimal character in the output, umlauts
// transliterated, texts as they are.
void setUpForFiles(CSatzKonverter& konverter, const char* inputFile, const char* outputFile, char separator,
                   char decimal) {
    konverter.InputDecimal = decimal;
    konverter.OutputDecimal = ' ';
    konverter.InputSeparator = separator;
    konverter.OutputSeparator = ' ';
    konverter.VariableLength = 0;
    konverter.ConvertUmlauts = 1;
    konverter.UpperCase = 0;
    konverter.SetInputPath(pathOf(inputFile));
    konverter.SetOutputPath(pathOf(outputFile));
}

// Loads the descriptions; says so when the file cannot be read or a field is too wide.
bool loadDescriptions(CSatzKonverter& konverter, ConverterMessageBox& messages, const char* descriptionFile) {
    const fs::path path = pathOf(descriptionFile);
    std::string error;
    if (!LoadFeldbeschreibungen(path, konverter.Fields)) {
        error = formatMessage(MsgDateiNichtGeoeffnet, path.string());
    } else {
        error = CheckFeldLaengen(konverter.Fields);
    }
    if (error.empty()) return true;
    messages.show(error, std::string(kMessageTitle), ConverterMessageBox::Ok | ConverterMessageBox::IconError);
    return false;
}

}  // namespace

extern "C" {

QUEMBRA_API int QmbFileConvert(const char* descriptionFile, const char* inputFile, const char* outputFile,
                               char separator, char decimal) {
    try {
        QuembraStateGuard guard;
        ConverterMessageBoxAdapter messages;
        CallErrorLog errorLog;
        CSatzKonverter konverter(messages, errorLog);
        setUpForFiles(konverter, inputFile, outputFile, separator, decimal);
        if (!loadDescriptions(konverter, messages, descriptionFile)) return 0;
        // The caller reads the error log itself, so the conversion's own result does not matter.
        konverter.Convert(0, 0, 0);
        return 1;
    } catch (...) {
        return 0;
    }
}

QUEMBRA_API int QmbL16(const char* descriptionFile1, const char* descriptionFile2, const char* inputFile,
                       const char* outputFile, char separator, char decimal) {
    try {
        QuembraStateGuard guard;
        ConverterMessageBoxAdapter messages;
        CallErrorLog errorLog;
        CSatzKonverter konverter(messages, errorLog);
        setUpForFiles(konverter, inputFile, outputFile, separator, decimal);
        if (!loadDescriptions(konverter, messages, descriptionFile1)) return 0;
        if (konverter.Convert(1, 0, 0) == 0) return 1;
        if (!loadDescriptions(konverter, messages, descriptionFile2)) return 0;
        // The counters run on from the first pass, so the closing message counts its line too.
        return konverter.Convert(0, 1, 2);
    } catch (...) {
        return 0;
    }
}

QUEMBRA_API int QmbFileExportfromFile(const char* descriptionFile) {
    try {
        QuembraStateGuard guard;
        if (!QuembraStateGuard::CanShowDialogs()) return 0;
        CExportDlg dialog;
        if (!LoadFeldbeschreibungen(pathOf(descriptionFile), dialog.Konverter().Fields)) return 0;
        const std::string error = CheckFeldLaengen(dialog.Konverter().Fields);
        if (!error.empty()) {
            ConverterMessageBoxAdapter messages;
            messages.show(error, std::string(kMessageTitle), ConverterMessageBox::Ok | ConverterMessageBox::IconError);
            return 0;
        }
        dialog.DoModal();
        return 1;
    } catch (...) {
        return 0;
    }
}

QUEMBRA_API int QmbFileExportfromStruct(const CFeldbeschreibung* records) {
    try {
        QuembraStateGuard guard;
        if (!records || !QuembraStateGuard::CanShowDialogs()) return 0;
        CExportDlg dialog;
        // The dialog works on copies; the caller's records are never written or freed.
        std::vector<CFeldbeschreibung>& fields = dialog.Konverter().Fields;
        fields.push_back(records[0]);
        for (const CFeldbeschreibung* record = records + 1; record->FeldNr != -1; ++record) fields.push_back(*record);
        dialog.DoModal();
    } catch (...) {
    }
    return 0;
}

QUEMBRA_API int QmbFeldbeschreibungDlg() {
    try {
        QuembraStateGuard guard;
        if (!QuembraStateGuard::CanShowDialogs()) return 0;
        CFeldbeschreibungDlg dialog;
        return dialog.DoModal() == QDialog::Accepted ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

QUEMBRA_API void QmbSetMessageHandler(QmbMessageHandler handler, void* context) {
    QuembraStateGuard::SetMessageHandler(handler, context);
}

}  // extern "C"
