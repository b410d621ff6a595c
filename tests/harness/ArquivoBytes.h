#pragma once
// A file's bytes as the test reads and writes them, with no text conversion on the way.
#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtCore/QString>
#include <gtest/gtest.h>

inline QByteArray Le(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

inline void Escreve(const QString& caminho, const QByteArray& bytes)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
