#pragma once
// A fresh base folder for one test: a temporary folder that plataforma::PastaBase() answers
// while the object lives. Files are written as the till's peers write them: INI and text
// files in code page 1252 with CR LF line ends.
#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QTemporaryDir>

class TempBaseFolder {
public:
    TempBaseFolder();
    ~TempBaseFolder(); // the default base folder answers again
    TempBaseFolder(const TempBaseFolder&) = delete;
    TempBaseFolder& operator=(const TempBaseFolder&) = delete;

    QString Path() const;
    QString Path(const QString& nome) const;

    // Lines separated by "\n" become CR LF lines in 1252; the text ends with a line break.
    void WriteIni(const QString& nome, const QString& texto) const;
    void WriteBytes(const QString& nome, const QByteArray& bytes) const;
    QByteArray ReadBytes(const QString& nome) const;

private:
    QTemporaryDir dir_;
};

// "a\nb" -> "a\r\nb\r\n" in 1252 (raises on a character 1252 lacks).
QByteArray TextoIni1252(const QString& texto);
