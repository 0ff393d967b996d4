#pragma once

#include "export_lib/CFeldbeschreibung.h"

// The interface of libquembra.so: conversion of delimited record files into fixed-width records
// laid out by field-description files, the interactive export dialog and the field-description
// editor. Paths are zero-terminated UTF-8 (the file system's encoding); the files' contents are
// Windows-1252. Every function runs on the caller's thread, shows its message boxes and dialogs
// modally, keeps nothing between calls and lets no exception out. The caller runs a
// QApplication; without one no dialog is shown and messages go to the error output. Each
// function is noted with the ordinal the Windows build exported it by; here the names bind them.

// Marks what libquembra.so exports; everything else in the library stays hidden.
#define QUEMBRA_API __attribute__((visibility("default")))

extern "C" {

// Receives the library's message boxes in place of Qt boxes: text and caption in UTF-8 and the
// classic style bits (buttons 0 OK, 4 Yes/No; icons 0x10 error, 0x40 information); returns the
// button chosen (1 OK, 6 Yes, 7 No).
typedef int (*QmbMessageHandler)(const char* text, const char* caption, unsigned style, void* context);

// 201: converts every line of inputFile by the descriptions of descriptionFile into outputFile,
// fixed length, umlauts transliterated, with an error log "<output>.err" beside it. 0 when the
// description file cannot be read, else 1 (also when a file could not be opened or records were
// rejected: the messages said so and the log holds the rejected records).
QUEMBRA_API int QmbFileConvert(const char* descriptionFile, const char* inputFile, const char* outputFile,
                               char separator, char decimal);

// 200: the first input line by the first layout, then every line by the second, into one file.
// 0 when a description file cannot be read, when a file cannot be opened in the second pass or
// when the user asks to see rejected records; else 1.
QUEMBRA_API int QmbL16(const char* descriptionFile1, const char* descriptionFile2, const char* inputFile,
                       const char* outputFile, char separator, char decimal);

// 100: the export dialog on the descriptions of a file. 1 when the file was read and the dialog
// shown, 0 when not (no message).
QUEMBRA_API int QmbFileExportfromFile(const char* descriptionFile);

// 101: the export dialog on the caller's records: the first one and every following one up to
// the first later record whose FeldNr is -1. The records stay the caller's. Always 0.
QUEMBRA_API int QmbFileExportfromStruct(const quembra::CFeldbeschreibung* records);

// 102: the field-description editor. 1 when it ended with OK, else 0; its OK command inserts a
// row instead of closing, so the result is 0.
QUEMBRA_API int QmbFeldbeschreibungDlg();

// The handler for the message boxes of the calls that follow (nullptr: Qt boxes again). A
// host that answers boxes from a script of its own sets it; the program needs none.
QUEMBRA_API void QmbSetMessageHandler(QmbMessageHandler handler, void* context);

}  // extern "C"
