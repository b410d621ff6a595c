/*
 * Tests an NTX index kept by a DBF table: walks in both directions, exact, partial and soft seeks,
 * key expressions, and the refusal of damaged files. An index that needs entries starts as a bare
 * header, is attached with Mantem and then fills through the table's own writes. What it returns
 * is compared with a model in memory or with record numbers fixed by the order of insertion.
 */
#include "data/dbf/IndiceNtx.h"

#include "data/dbf/CursorDbf.h"
#include "data/dbf/ErroTabela.h"
#include "data/dbf/TabelaDbf.h"

#include "ArquivosDbf.h"

#include <QtCore/QDate>
#include <QtCore/QTemporaryDir>
#include <map>
#include <random>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using dbf::EntradaNtx;
using dbf::ErroTabela;
using dbf::IndiceNtx;
using dbf::TabelaDbf;
using testing::HasSubstr;

class IndiceNtxTeste : public testing::Test {
protected:
    void Cria(const QList<dbfteste::Coluna>& colunas) { dbfteste::CriaTabela(dbfCaminho, colunas); }
    QString Ntx(const char* nome, const QByteArray& bytes)
    {
        const QString c = pasta.filePath(QString::fromLatin1(nome));
        dbfteste::Grava(c, bytes);
        return c;
    }
    // Each step starts from the entry just returned, so the walk depends on Proxima finding its
    // place again from key and record number.
    static std::vector<EntradaNtx> Caminha(const IndiceNtx& i)
    {
        std::vector<EntradaNtx> r;
        for (auto e = i.Primeira(); e; e = i.Proxima(*e))
            r.push_back(*e);
        return r;
    }
    static std::vector<EntradaNtx> CaminhaAtras(const IndiceNtx& i)
    {
        std::vector<EntradaNtx> r;
        for (auto e = i.Ultima(); e; e = i.Anterior(*e))
            r.push_back(*e);
        return r;
    }

    QTemporaryDir pasta;
    QString dbfCaminho = pasta.filePath(QStringLiteral("MVGERAL.DBF"));
};

TEST_F(IndiceNtxTeste, ChavesAleatoriasInseridasRemovidasEAlteradas)
{
    Cria({{"CODPROD", 'C', 6}, {"QTD", 'N', 6}});
    TabelaDbf t(dbfCaminho, QStringLiteral("MvGeral"));
    IndiceNtx i(Ntx("MVGERAL1.NTX", dbfteste::CabecalhoNtx("CODPROD", 6)), t.estrutura());
    t.Mantem(&i);
    std::mt19937 aleatorio(20261213);
    std::multimap<QByteArray, quint32> esperado;
    // With 3000 codes for 20000 records a key has about seven entries, so equal keys have to be
    // told apart by record number. Zero padding makes byte order agree with numeric order.
    auto codigo = [&] { return QString::number(aleatorio() % 3000).rightJustified(6, QLatin1Char('0')); };
    for (quint32 n = 1; n <= 20000; ++n) {
        const QString c = codigo();
        ASSERT_EQ(t.Inclui({{"CODPROD", c}}), n);
        esperado.emplace(c.toLatin1(), n);
    }
    for (int k = 0; k < 5000; ++k) {
        const quint32 n = 1 + aleatorio() % 20000;
        // Read before Altera overwrites the column, because the old key is needed to find the pair
        // in the model.
        const QByteArray antiga = t.BytesColuna(t.Le(n), QStringLiteral("CODPROD"));
        const QString nova = codigo();
        t.Altera(n, {{"CODPROD", nova}});
        // Several records share a key, so only the pair with this record number may go; erasing by
        // key would drop them all. The break has to follow the erase, which invalidates the
        // iterator.
        for (auto it = esperado.lower_bound(antiga); it != esperado.end() && it->first == antiga; ++it) {
            if (it->second == n) {
                esperado.erase(it);
                break;
            }
        }
        esperado.emplace(nova.toLatin1(), n);
    }
    const auto caminho = Caminha(i);
    ASSERT_EQ(caminho.size(), esperado.size());
    std::multimap<QByteArray, quint32> visto;
    for (size_t k = 0; k < caminho.size(); ++k) {
        if (k > 0) {
            ASSERT_LE(caminho[k - 1].chave, caminho[k].chave) << k;
        }
        visto.emplace(caminho[k].chave, caminho[k].registro);
    }
    // Equal keys may come out in another order than they entered the model, so the contents are
    // compared as a permutation; the loop above has already checked the key order.
    EXPECT_TRUE(std::is_permutation(visto.begin(), visto.end(), esperado.begin(), esperado.end()));
    auto atras = CaminhaAtras(i);
    std::reverse(atras.begin(), atras.end());
    EXPECT_EQ(atras, caminho);
}

TEST_F(IndiceNtxTeste, BuscasExataParcialESuave)
{
    Cria({{"CODPROD", 'C', 5}, {"DATAMOVIM", 'D', 8}, {"TIPOMOV", 'C', 1}});
    TabelaDbf t(dbfCaminho, QStringLiteral("MvGeral"));
    IndiceNtx i(Ntx("MVGERAL2.NTX", dbfteste::CabecalhoNtx("CODPROD+DTOS(DATAMOVIM)", 13)), t.estrutura());
    IndiceNtx unico(Ntx("MVGERAL3.NTX", dbfteste::CabecalhoNtx("MvGeral->CodProd", 5, true)), t.estrutura());
    IndiceNtx desc(Ntx("MVGERAL4.NTX", dbfteste::CabecalhoNtx("CODPROD", 5, false, true)), t.estrutura());
    for (IndiceNtx* x : {&i, &unico, &desc})
        t.Mantem(x);
    const struct {
        const char* cod;
        QDate data;
    } linhas[] = {
        {"00010", QDate(2026, 1, 5)}, {"00010", QDate(2026, 1, 9)}, {"00020", QDate(2026, 1, 7)},
        {"00030", QDate(2026, 2, 1)}, {"00010", QDate(2026, 1, 5)},
    };
    for (const auto& l : linhas)
        t.Inclui({{"CODPROD", QString::fromLatin1(l.cod)}, {"DATAMOVIM", l.data}});

    // Records are numbered 1 to 5 as inserted. The soft seek for 0001020260106 passes the two
    // entries of 5 January and stops at 9 January, record 2. On the descending index 00025 stops
    // at the next key downwards, 00020, record 3.
    const struct {
        const char* nome;
        const IndiceNtx* indice;
        QByteArray chave;
        bool suave;
        std::optional<quint32> registro;
    } casos[] = {
        {"exata", &i, "0001020260109", false, 2},
        {"parcial pelo produto", &i, "00020", false, 3},
        {"parcial sem achar", &i, "00025", false, std::nullopt},
        {"suave produto e data + 1", &i, "0001020260106", true, 2},
        {"suave apos o ultimo", &i, "00099", true, std::nullopt},
        {"unico guarda o primeiro", &unico, "00010", false, 1},
        {"descendente suave", &desc, "00025", true, 3},
    };
    for (const auto& c : casos) {
        const auto e = c.indice->Busca(c.chave, c.suave);
        ASSERT_EQ(e.has_value(), c.registro.has_value()) << c.nome;
        if (e) {
            EXPECT_EQ(e->registro, *c.registro) << c.nome;
        }
    }
    // Records 2 and 5 repeat 00010 and get no entry in the unique index, which leaves records 1, 3
    // and 4.
    EXPECT_EQ(Caminha(unico).size(), 3u);
    EXPECT_EQ(Caminha(desc).front().chave, QByteArray("00030"));
    EXPECT_EQ(i.Ultima()->registro, 4u) << "prior from the end starts at the last key";
    EXPECT_EQ(i.Anterior(*i.Ultima())->registro, 3u);
}

TEST_F(IndiceNtxTeste, ExpressoesDoSubconjunto)
{
    Cria({{"NOME", 'C', 6}, {"VALOR", 'N', 7, 2}, {"DATA", 'D', 8}});
    TabelaDbf t(dbfCaminho, QStringLiteral("Cliente"));
    t.Inclui({{"NOME", QStringLiteral("joão")}, {"VALOR", -3.5}, {"DATA", QDate(2026, 12, 1)}});
    const dbf::Registro r = t.Le(1);
    // NOME is stored as six bytes, the name and two blanks. UPPER leaves the accented byte E3 as
    // it is, SUBSTR counts from 1, and STR without a length takes the column's own 7 and 2. A
    // number too wide for its length becomes asterisks, a single one for length 1.
    const struct {
        const char* expressao;
        QByteArray chave;
    } casos[] = {
        {"UPPER(NOME)", "JO\xE3O  "},
        {"upper(left(nome,2))+DTOS(DATA)", "JO20261201"},
        {"SUBSTR(NOME, 3, 2)+STR(VALOR,8,1)", "\xE3o    -3.5"},
        {"STR(VALOR)", "  -3.50"},
        {"VALOR", "  -3.50"},
        {"Cliente->NOME + cliente->NOME", "jo\xE3o  jo\xE3o  "},
        {"STR(VALOR,1)", "*"},
    };
    for (const auto& c : casos) {
        const dbf::ExpressaoChave e(QString::fromLatin1(c.expressao), t.estrutura(), QStringLiteral("x.ntx"));
        EXPECT_EQ(e.Avalia(r.bytes), c.chave) << c.expressao;
    }
    // The constructor must throw for each of these: a function, operator or column it does not
    // know, text added to a number, an argument of the wrong type, a length taken from a column, a
    // stray parenthesis, and no expression.
    for (const char* fora : {"TRIM(NOME)", "NOME+VALOR", "NOME $ 'A'", "NADA", "UPPER(VALOR)", "DTOS(NOME)",
                             "LEFT(NOME, VALOR)", "NOME)", ""}) {
        const QString arquivo = Ntx("FORA.NTX", dbfteste::CabecalhoNtx(fora, 6));
        try {
            IndiceNtx i(arquivo, t.estrutura());
            ADD_FAILURE() << fora << ": opened";
        } catch (const ErroTabela& e) {
            EXPECT_THAT(e.mensagem().toStdString(), HasSubstr(arquivo.toStdString())) << fora;
            EXPECT_THAT(e.mensagem().toStdString(), HasSubstr(fora)) << fora;
        }
    }
}

TEST_F(IndiceNtxTeste, PaginasDanificadasRecusamNomeandoOArquivo)
{
    Cria({{"COD", 'C', 4}});
    TabelaDbf t(dbfCaminho, QStringLiteral("Produto"));
    const QString arquivo = Ntx("PRODUTO1.NTX", dbfteste::CabecalhoNtx("COD", 4));
    {
        IndiceNtx i(arquivo, t.estrutura());
        t.Mantem(&i);
        // 300 keys of 4 bytes are 1200 bytes, more than a 1024-byte page holds, so the root has
        // children and comFilho has a real pointer to overwrite.
        for (int n = 0; n < 300; ++n)
            t.Inclui({{"COD", QString::number(n).rightJustified(4, QLatin1Char('0'))}});
        // The index is destroyed at the end of this block while the table lives on, so the table
        // must let go of its pointer first.
        t.Esquece(&i);
    }
    const QByteArray bom = dbfteste::Le(arquivo);
    const qint64 raiz = qFromLittleEndian<quint32>(bom.constData() + 4);
    // Replaces the root's leftmost child, the one a walk from the first key goes down through. The
    // offset two bytes into the page leads to the first item, whose first four bytes are the
    // child's position in the file.
    auto comFilho = [&](quint32 filho) {
        QByteArray b = bom;
        const int item = qFromLittleEndian<quint16>(b.constData() + raiz + 2);
        qToLittleEndian<quint32>(filho, b.data() + raiz + item);
        return b;
    };
    QByteArray contagemAlta = bom;
    qToLittleEndian<quint16>(999, contagemAlta.data() + raiz);
    QByteArray raizFora = bom;
    qToLittleEndian<quint32>(quint32(bom.size() + 4096), raizFora.data() + 4);
    // A child equal to the root would make the descent endless, 1500 is not a multiple of the
    // 1024-byte page, and 999 keys would need 1998 bytes for their offsets alone.
    const struct {
        const char* nome;
        QByteArray bytes;
    } casos[] = {
        {"filho alem do fim", comFilho(quint32(bom.size() + 1024))},
        {"filho aponta para a propria pagina", comFilho(quint32(raiz))},
        {"filho desalinhado", comFilho(1500)},
        {"contagem acima do maximo", contagemAlta},
        {"raiz fora do arquivo", raizFora},
        {"cabecalho curto", bom.left(500)},
    };
    for (const auto& c : casos) {
        dbfteste::Grava(arquivo, c.bytes);
        // Damage may be noticed on opening or only during the walk, so both stand inside the try.
        try {
            IndiceNtx i(arquivo, t.estrutura());
            for (auto e = i.Primeira(); e; e = i.Proxima(*e)) {
            }
            ADD_FAILURE() << c.nome << ": walked";
        } catch (const ErroTabela& e) {
            EXPECT_THAT(e.mensagem().toStdString(), HasSubstr(arquivo.toStdString())) << c.nome;
        }
        EXPECT_EQ(dbfteste::Le(arquivo), c.bytes) << c.nome;
    }
}

} // namespace

namespace {

TEST_F(IndiceNtxTeste, MesmaChaveEMesmoRegistroDuasVezesSaoLidosUmaVez)
{
    // A program stopped between two writes of a key change can leave the entry twice; a
    // walk that found the first copy again after the second would never end.
    Cria({{"CODPROD", 'C', 6}});
    TabelaDbf t(dbfCaminho, QStringLiteral("MvGeral"));
    IndiceNtx i(Ntx("MVGERAL1.NTX", dbfteste::CabecalhoNtx("CODPROD", 6)), t.estrutura());
    t.Mantem(&i);
    for (const char* c : {"000003", "000001", "000002"})
        t.Inclui({{"CODPROD", QString::fromLatin1(c)}});
    // Goes to the index directly, past the table, so record 2 now has two identical entries: four
    // are stored and a walk must give three.
    i.Insere("000001", 2);
    const std::vector<EntradaNtx> esperado = {{"000001", 2}, {"000002", 3}, {"000003", 1}};
    EXPECT_EQ(Caminha(i), esperado);
    auto atras = CaminhaAtras(i);
    std::reverse(atras.begin(), atras.end());
    EXPECT_EQ(atras, esperado);
    dbf::CursorDbf cursor(t);
    cursor.DefineOrdem(&i);
    QList<quint32> registros;
    for (bool ok = cursor.Primeiro(); ok; ok = cursor.Proximo())
        registros.append(cursor.registro().numero);
    EXPECT_EQ(registros, (QList<quint32>{2, 3, 1}));
}

} // namespace
