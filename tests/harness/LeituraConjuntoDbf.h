#pragma once
// What a table set holds, read back through the table layer as a test compares it, and
// whether Perl's XBase, written by others from the same formats, reads it all.
#include "harness/ConjuntoDbf.h"

#include "data/dbf/CursorDbf.h"
#include "data/dbf/TabelaDbf.h"

#include <QtCore/QDate>
#include <QtCore/QProcess>
#include <QtCore/QVariantMap>
#include <ostream>

// Readable failures: a row text, not its UTF-16 units.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace dbfteste {

// The visible rows of one table, by column.
inline QList<QVariantMap> Linhas(const ConjuntoDbf& c, const QString& tabela)
{
    dbf::TabelaDbf t(c.Arquivo(tabela), tabela);
    dbf::CursorDbf cursor(t);
    QList<QVariantMap> linhas;
    for (bool ok = cursor.Primeiro(); ok; ok = cursor.Proximo()) {
        QVariantMap m;
        for (const dbf::CampoDbf& campo : t.estrutura().campos)
            m.insert(campo.nome, t.Valor(cursor.registro(), campo.nome));
        linhas.append(m);
    }
    return linhas;
}

// "v1 v2 ..." of the columns of every visible row, numbers with 2 decimals.
inline QStringList Colunas(const ConjuntoDbf& c, const QString& tabela, const QStringList& colunas)
{
    QStringList r;
    for (const QVariantMap& l : Linhas(c, tabela)) {
        QStringList v;
        for (const QString& col : colunas) {
            const QVariant x = l.value(col);
            if (x.typeId() == QMetaType::Double)
                v.append(QString::number(x.toDouble(), 'f', 2));
            else if (x.typeId() == QMetaType::QDate)
                v.append(x.toDate().toString(QStringLiteral("dd/MM/yyyy")));
            else
                v.append(x.toString());
        }
        r.append(v.join(u' '));
    }
    return r;
}

// What the Perl script printed, its errors and its exit code after.
inline QString RodaPerl(const char* script, const QStringList& argumentos)
{
    QProcess p;
    p.start(QStringLiteral("perl"), QStringList{QStringLiteral("-e"), QString::fromLatin1(script)} + argumentos);
    if (!p.waitForFinished(120000))
        return QStringLiteral("perl não terminou");
    return QString::fromLatin1(p.readAllStandardOutput() + p.readAllStandardError())
           + (p.exitCode() != 0 ? QStringLiteral(" (saída %1)").arg(p.exitCode()) : QString());
}

// Perl's XBase, written by others from the same formats, reads every table and index file
// of the set: its error text, empty when all were read.
inline QString FalhasXBase(const ConjuntoDbf& c)
{
    static const char* const leitor = R"(
use XBase; use XBase::Index;
my $falhas = "";
for my $arq (@ARGV) {
    if ($arq =~ /\.dbf$/i) {
        my $t = new XBase($arq) or do { $falhas .= "$arq: " . XBase->errstr . "\n"; next };
        for my $n (0 .. $t->last_record) { my @r = $t->get_record($n); }
    } else {
        my $i = new XBase::ntx($arq, "type" => "C") or do { $falhas .= "$arq: " . XBase->errstr . "\n"; next };
        $i->prepare_select; while (my @k = $i->fetch) { }
    }
}
print $falhas;
)";
    QStringList arquivos;
    for (const DefinicaoTabela& d : DefinicoesConjunto()) {
        arquivos.append(c.Arquivo(d.nome));
        arquivos.append(c.Indices(d.nome));
    }
    return RodaPerl(leitor, arquivos).trimmed();
}

// The visible rows of one table file as Perl's XBase reads them, in file order: "v1 v2 ..."
// of the columns given, their trailing blanks dropped.
inline QStringList ColunasXBase(const QString& arquivo, const QStringList& colunas)
{
    static const char* const leitor = R"(
use XBase;
my ($arq, @colunas) = @ARGV;
my $t = new XBase($arq) or die XBase->errstr;
for my $n (0 .. $t->last_record) {
    my ($apagado, @v) = $t->get_record($n, @colunas);
    print join(" ", map { s/\s+$//r } @v), "\n" unless $apagado;
}
)";
    return RodaPerl(leitor, QStringList{arquivo} + colunas).split(u'\n', Qt::SkipEmptyParts);
}

// ... of one table of the set.
inline QStringList ColunasXBase(const ConjuntoDbf& c, const QString& tabela, const QStringList& colunas)
{
    return ColunasXBase(c.Arquivo(tabela), colunas);
}

} // namespace dbfteste
