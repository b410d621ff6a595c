/*
 * Checks the files the table layer writes with readers that do not rely on it: Perl's XBase, run
 * as a child process, and a small parser of the index pages. The tests write through TabelaDbf
 * with an index attached, then bring XBase's walk and our own to the same text form, hex key and
 * record number, and compare them line by line. Without XBase the tests are skipped.
 */
#include "data/dbf/IndiceNtx.h"
#include "data/dbf/TabelaDbf.h"

#include "ArquivosDbf.h"

#include <QtCore/QDate>
#include <QtCore/QProcess>
#include <QtCore/QSet>
#include <QtCore/QTemporaryDir>
#include <QtCore/QtEndian>
#include <random>

#include <gtest/gtest.h>

namespace {

// Perl's XBase, written by others from the same formats, reads what the layer wrote. Its
// output is hex, so no terminal or locale stands between the bytes and the comparison.
const char* const kLeitor = R"(
use XBase; use XBase::Index;
my ($dbf, $ntx) = @ARGV;
my $t = new XBase($dbf) or die XBase->errstr;
for my $n (0 .. $t->last_record) {
    my ($del, @v) = $t->get_record($n);
    print join("|", $del ? 1 : 0, map { defined $_ ? unpack("H*", $_) : "-" } @v), "\n";
}
if ($ntx) {
    my $i = new XBase::ntx($ntx, "type" => "C") or die XBase->errstr;
    $i->prepare_select;
    while (my ($k, $r) = $i->fetch) { print "K|", unpack("H*", $k), "|$r\n"; }
}
)";

// Loads both modules and runs a trivial program, so a missing perl, a missing module or a wait
// beyond 60 seconds gives false.
bool TemXBase()
{
    QProcess p;
    p.start(QStringLiteral("perl"),
            {QStringLiteral("-MXBase"), QStringLiteral("-MXBase::Index"), QStringLiteral("-e1")});
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

QStringList LeComXBase(const QString& dbf, const QString& ntx)
{
    QProcess p;
    p.start(QStringLiteral("perl"), {QStringLiteral("-e"), QString::fromLatin1(kLeitor), dbf, ntx});
    p.waitForFinished(120000);
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one.
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QString::fromLatin1(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QString Hex(const QByteArray& b)
{
    return QString::fromLatin1(b.toHex());
}

// Record lines start with 0 or 1, so the K prefix picks out index lines alone. What is left after
// it has the form that ChavesNossas builds.
QStringList ChavesXBase(const QStringList& linhas)
{
    QStringList chaves;
    for (const QString& l : linhas) {
        if (l.startsWith(QLatin1String("K|")))
            chaves << l.mid(2);
    }
    return chaves;
}

QStringList ChavesNossas(const dbf::IndiceNtx& i)
{
    QStringList nossos;
    for (auto e = i.Primeira(); e; e = i.Proxima(*e))
        nossos << Hex(e->chave) + QLatin1Char('|') + QString::number(e->registro);
    return nossos;
}

// The pages of an NTX read from its bytes: every page the root reaches holds at most the
// maximum of keys and, but the root, at least half of it; every leaf is at one depth; and
// those pages with the free list account for the whole file.
struct PaginasNtx {
    int maximo = 0;
    int metade = 0;
    int item = 0;
    int profundidadeFolhas = -1;
    QSet<quint32> vistas;
    QStringList falhas;

    explicit PaginasNtx(const QByteArray& ntx) : bytes(ntx)
    {
        // The limits have to be read before Desce runs, since it judges each page by them.
        item = qFromLittleEndian<quint16>(bytes.constData() + 12);
        maximo = qFromLittleEndian<quint16>(bytes.constData() + 18);
        metade = qFromLittleEndian<quint16>(bytes.constData() + 20);
        Desce(qFromLittleEndian<quint32>(bytes.constData() + 4), 0, true);
        // Free pages are chained through the child pointer of their first item, and 0 ends the
        // chain. A page already seen stops the loop, which could otherwise go round for ever.
        for (quint32 livre = qFromLittleEndian<quint32>(bytes.constData() + 8); livre; livre = Filho(livre, 0)) {
            if (vistas.contains(livre)) {
                falhas << QStringLiteral("página livre %1 também em uso ou repetida").arg(livre);
                break;
            }
            vistas.insert(livre);
        }
        // The header takes the first 1024 bytes, hence the minus one: a file of 10240 bytes must
        // account for 9 pages. A lower count means a page lost from both the tree and the free
        // list.
        if (vistas.size() != bytes.size() / 1024 - 1)
            falhas << QStringLiteral("%1 páginas alcançadas de %2").arg(vistas.size()).arg(bytes.size() / 1024 - 1);
    }
    // The two-byte slots after the key count hold each item's offset within the page, and an item
    // begins with its child's position in the file. Index i may equal the key count, as n keys
    // separate n+1 children; that last item serves only for its child.
    quint32 Filho(quint32 pagina, int i) const
    {
        const int deslocamento = qFromLittleEndian<quint16>(bytes.constData() + pagina + 2 + 2 * i);
        return qFromLittleEndian<quint32>(bytes.constData() + pagina + deslocamento);
    }
    void Desce(quint32 pagina, int profundidade, bool raiz)
    {
        vistas.insert(pagina);
        const int total = qFromLittleEndian<quint16>(bytes.constData() + pagina);
        if (total > maximo || (!raiz && total < metade))
            falhas << QStringLiteral("página %1 com %2 chaves").arg(pagina).arg(total);
        // A zero first child marks a leaf, and the first leaf reached sets the depth the others
        // must have.
        if (Filho(pagina, 0) == 0) {
            if (profundidadeFolhas < 0)
                profundidadeFolhas = profundidade;
            else if (profundidadeFolhas != profundidade)
                falhas << QStringLiteral("folha %1 na profundidade %2").arg(pagina).arg(profundidade);
            return;
        }
        for (int i = 0; i <= total; ++i)
            Desce(Filho(pagina, i), profundidade + 1, false);
    }

private:
    QByteArray bytes;
};

TEST(LeitorIndependente, XBaseLeOQueGravamos)
{
    if (!TemXBase())
        GTEST_SKIP() << "Perl's XBase (libdbd-xbase-perl) is not installed";
    QTemporaryDir pasta;
    const QString dbf = pasta.filePath(QStringLiteral("PRODUTO.DBF"));
    const QString ntx = pasta.filePath(QStringLiteral("PRODUTO1.NTX"));
    dbfteste::CriaTabela(dbf, {{"CODPROD", 'C', 6},
                               {"DESCRICAO", 'C', 300},
                               {"PRECO", 'N', 12, 3},
                               {"DATA", 'D', 8},
                               {"ATIVO", 'L', 1},
                               {"OBS", 'M', 10}});
    dbfteste::Grava(ntx, dbfteste::CabecalhoNtx("CODPROD", 6));
    dbf::TabelaDbf t(dbf, QStringLiteral("Produto"));
    dbf::IndiceNtx i(ntx, t.estrutura());
    t.Mantem(&i);
    // 298 characters in a column of 300, a width that one length byte cannot express. The euro
    // sign is byte 80 in Windows-1252 and does not exist in Latin-1, so it tells the two encodings
    // apart.
    const QString descricao = QString(290, QLatin1Char('d')) + QStringLiteral("ação é €");
    // 13 characters repeated 160 times make 2080 bytes, more than four memo blocks of 512.
    const QString memo = QStringLiteral("Observação € ").repeated(160);
    t.Inclui({{"CODPROD", QStringLiteral("000001")},
              {"DESCRICAO", descricao},
              {"PRECO", -1234.567},
              {"DATA", QDate()},
              {"ATIVO", true},
              {"OBS", memo}});
    std::mt19937 aleatorio(7);
    for (int n = 0; n < 3000; ++n)
        t.Inclui({{"CODPROD", QString::number(aleatorio() % 100000).rightJustified(6, QLatin1Char('0'))}});
    // The numbers run from 2 to 3001, so record 1 keeps the values checked below.
    for (int n = 0; n < 800; ++n)
        t.Altera(2 + aleatorio() % 3000,
                 {{"CODPROD", QString::number(aleatorio() % 100000).rightJustified(6, QLatin1Char('0'))}});

    // Table and index are still open here, so the writes must already be visible to another
    // process.
    const QStringList linhas = LeComXBase(dbf, ntx);
    ASSERT_GE(linhas.size(), 1);
    const QStringList primeiro = linhas[0].split(QLatin1Char('|'));
    ASSERT_EQ(primeiro.size(), 7) << linhas[0].toStdString();
    EXPECT_EQ(primeiro[0], QStringLiteral("0"));
    EXPECT_EQ(primeiro[1], Hex("000001"));
    EXPECT_EQ(QByteArray::fromHex(primeiro[2].toLatin1()).trimmed(), QByteArray(290, 'd') + "a\xE7\xE3o \xE9 \x80");
    EXPECT_DOUBLE_EQ(QByteArray::fromHex(primeiro[3].toLatin1()).toDouble(), -1234.567);
    // The reader may give a blank date as undefined, printed as a dash, or as blanks; both are
    // accepted.
    EXPECT_TRUE(primeiro[4] == QStringLiteral("-") || QByteArray::fromHex(primeiro[4].toLatin1()).trimmed().isEmpty())
        << "a blank date";
    EXPECT_EQ(QByteArray::fromHex(primeiro[5].toLatin1()), QByteArray("1"));
    EXPECT_EQ(QByteArray::fromHex(primeiro[6].toLatin1()), QByteArray("Observa\xE7\xE3o \x80 ").repeated(160));

    // The index as XBase walks it: every record once, in our order.
    const QStringList deles = ChavesXBase(linhas);
    EXPECT_EQ(deles.size(), 3001);
    EXPECT_EQ(deles, ChavesNossas(i));
}

TEST(LeitorIndependente, XBaseCaminhaOIndiceDepoisDeRemocoesQueJuntamPaginas)
{
    if (!TemXBase())
        GTEST_SKIP() << "Perl's XBase (libdbd-xbase-perl) is not installed";
    QTemporaryDir pasta;
    const QString dbf = pasta.filePath(QStringLiteral("MVGERAL.DBF"));
    const QString ntx = pasta.filePath(QStringLiteral("MVGERAL1.NTX"));
    dbfteste::CriaTabela(dbf, {{"CODPROD", 'C', 6}});
    dbfteste::Grava(ntx, dbfteste::CabecalhoNtx("CODPROD", 6));
    dbf::TabelaDbf t(dbf, QStringLiteral("MvGeral"));
    dbf::IndiceNtx i(ntx, t.estrutura());
    t.Mantem(&i);
    std::mt19937 aleatorio(60);
    // 5000 codes for 20000 records give about four entries per key, so the last comparison also
    // covers the order among equal keys.
    auto codigo = [&] { return QString::number(aleatorio() % 5000).rightJustified(6, QLatin1Char('0')); };
    for (int n = 0; n < 20000; ++n)
        t.Inclui({{"CODPROD", codigo()}});
    // Removals first empty whole runs of pages (merges up to the root), then changes move
    // keys across the tree and take the freed pages again.
    QSet<quint32> removidos;
    for (int k = 0; k < 5000; ++k) {
        const quint32 n = 1 + aleatorio() % 20000;
        // A removed record has no index entry left, so a second Remove or a key change would look
        // for one that is gone.
        if (removidos.contains(n))
            continue;
        const QByteArray chave = t.BytesColuna(t.Le(n), QStringLiteral("CODPROD"));
        // Remove acts on the index alone and the record stays in the table. Repeated draws are
        // skipped, so fewer than 3000 entries may go, and the expected size is taken from the set.
        if (k < 3000) {
            i.Remove(chave, n);
            removidos.insert(n);
        } else {
            t.Altera(n, {{"CODPROD", codigo()}});
        }
    }
    const PaginasNtx paginas(dbfteste::Le(ntx));
    EXPECT_TRUE(paginas.falhas.isEmpty()) << paginas.falhas.join(QLatin1Char('\n')).toStdString();
    const QStringList nossos = ChavesNossas(i);
    EXPECT_EQ(nossos.size(), 20000 - removidos.size());
    EXPECT_EQ(ChavesXBase(LeComXBase(dbf, ntx)), nossos);
}

} // namespace
