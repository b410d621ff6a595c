#pragma once
// The README's command lines, read as they stand and run from the source tree with the
// test's own folders in place of the example's.
#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace e2e {

// The code lines (indented by four blanks) of the README's section that begins with `titulo`
// (to the next title of its level or above), trimmed, in order.
QStringList LinhasDoLeiame(const QString& titulo);
// ... only those that run one of the scripts.
QStringList ComandosDaSecao(const QString& titulo);

// A README line run by bash from the source tree, each of its words that is a key of `pastas`,
// or begins with one and a slash, turned into that folder (the test's folders hold no blank).
// The line as run and what it printed go to `saida`; its exit code is returned (-1: it never
// ended).
int ExecutaLinha(QString linha, const QMap<QString, QString>& pastas, QString& saida);

} // namespace e2e
