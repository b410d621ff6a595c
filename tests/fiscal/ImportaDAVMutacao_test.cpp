// Damaged DAV files through the sale screen's import step (the folder's list in automatic
// mode, the check, the real importer, the rename of a refused file): a fixed-seed mutation
// of valid files (bytes flipped, lines cut, doubled or reordered, digits turned to letters,
// high 1252 bytes, NUL, huge lines, LF or CR LF, empty files). Every case ends imported, or
// refused with one of the importer's messages and the sale exactly as it was: a file the
// importer refused renamed ".ARP", one not taken (bad header, failed check) left in place.
#include "fiscal/ImportaDAV.h"

#include "fiscal/ListaArquivosDAV.h"

#include "BancoDAV.h"
#include "LinhasDAV.h"
#include "core/config/Contexto.h"
#include "core/config/classParamEcf.h"
#include "core/controle/Dialogos.h"
#include "core/interfaces/classZuvImp.h"
#include "core/registros/classEncerramento.h"
#include "harness/MessageScript.h"
#include "harness/SaleEnvironment.h"
#include "harness/TelaTeclasVazia.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <gtest/gtest.h>
#include <random>

using namespace linhasdav;

namespace {

#ifndef VORPANE_CASOS_MUTACAO_DAV
// The guard lets a build define another number of cases; the minimum of attempts checked at the
// end is a fraction of it and follows along.
#define VORPANE_CASOS_MUTACAO_DAV 20000
#endif
constexpr int kCasos = VORPANE_CASOS_MUTACAO_DAV;

// These are prefixes, compared with startsWith, so the entry ending in "\r" accepts whatever
// detail the importer adds after it.
const QStringList kMensagens = {
    QStringLiteral("Layout do arquivo esta fora do Padrão"),
    QStringLiteral("Não foi possivel importar o DAV!\r"),
    QStringLiteral("Não foram encontrados Produtos para serem Importados!"),
    QStringLiteral("O total das formas de pagamentos está maior que a soma dos produtos."),
    QStringLiteral("Não foi informada a descrição do Produto avulso."),
    QStringLiteral("O arquivo DAV não possui o registro do orçamento (tipo 1)."),
    QStringLiteral("Não foi possível recuperar a pré-autorização."),
    QStringLiteral("O DAV "), // the refused file renamed
};

QList<QByteArray> Modelos()
{
    // Quantity and price both carry three decimals: 2000 at 10000 is 2 x 10,00 = 20,00, and the
    // second item adds 5,00. The first model pays 3000 cents, 30,00 against 25,00; the second pays
    // 10,00 + 10,00 for its 20,00.
    const QString item = Item(QStringLiteral("000001"), 2000, 10000);
    const QString avulso = Item(QStringLiteral("P00001"), 1000, 5000, {}, QStringLiteral("AVULSO"));
    return {Arquivo({Cabecalho(), Orc().Linha(), item, avulso, Pag(QStringLiteral("01"), 3000),
                     Vinc(1, QStringLiteral("01"), 3000), LinhaVinc(QStringLiteral("TEXTO")),
                     Rel(1, QStringLiteral("REL")), Dav(QStringLiteral("5"), 3000)}),
            Arquivo({Cabecalho(true), Orc().Linha(), item, Pag(QStringLiteral("03"), 1000, QStringLiteral("0012")),
                     Pag(QStringLiteral("04"), 1000, QStringLiteral("0001"))},
                    "\n")};
}

class Mutador {
public:
    explicit Mutador(unsigned semente) : gerador_(semente) {}

    // Each round works on the result of the one before, so damage piles up. A round may also
    // change nothing, which is fine because the test accepts an import as well as a refusal.
    QByteArray Muta(QByteArray bytes)
    {
        const int vezes = Entre(1, 3);
        for (int i = 0; i < vezes; ++i)
            bytes = UmaMutacao(bytes);
        return bytes;
    }

private:
    // Both ends are included and a must not exceed b, hence the care callers take with empty data.
    int Entre(int a, int b) { return std::uniform_int_distribution<int>(a, b)(gerador_); }

    QByteArray UmaMutacao(QByteArray b)
    {
        QList<QByteArray> linhas = b.split('\n');
        // split gives one empty line even for empty input, so there is always an index to draw and
        // linhas[l] exists.
        const int l = Entre(0, static_cast<int>(linhas.size()) - 1);
        // Empty data would ask for the range 0 to -1; position 0 still works for the insertions
        // and for left().
        const int pos = b.isEmpty() ? 0 : Entre(0, static_cast<int>(b.size()) - 1);
        switch (Entre(0, 9)) {
        case 0:
            if (!b.isEmpty())
                b[pos] = static_cast<char>(b[pos] ^ (1 << Entre(0, 7)));
            return b;
        case 1:
            // Lines are split at "\n" alone, so in a CR LF file cutting even one character also
            // takes the "\r".
            linhas[l].truncate(Entre(0, static_cast<int>(linhas[l].size())));
            return linhas.join('\n');
        case 2:
            linhas.insert(l, linhas[l]);
            return linhas.join('\n');
        case 3:
            linhas.swapItemsAt(l, Entre(0, static_cast<int>(linhas.size()) - 1));
            return linhas.join('\n');
        case 4:
            // Each digit has one chance in 21 of becoming a letter: '0' turns into 'A', '7' into
            // 'H'. The line keeps its length, so only the number is damaged and not the columns
            // after it.
            for (char& c : b)
                if (c >= '0' && c <= '9' && Entre(0, 20) == 0)
                    c = static_cast<char>('A' + (c - '0'));
            return b;
        case 5:
            // An inserted byte pushes the rest of the line one column to the right, which matters
            // because the records are read by column.
            return b.insert(pos, static_cast<char>(Entre(0x80, 0xFF)));
        case 6:
            return b.insert(pos, '\0');
        case 7:
            linhas[l] += QByteArray(Entre(1000, 200000), static_cast<char>(Entre('0', 'z')));
            return linhas.join('\n');
        case 8:
            // Looking for "\r\n" first picks the direction; replacing "\n" in a file that already
            // has CR LF would give "\r\r\n".
            return b.contains("\r\n") ? b.replace("\r\n", "\n") : b.replace("\n", "\r\n");
        default:
            // pos is at most the last index, so left(pos) loses at least one byte, and everything
            // when pos is 0.
            return Entre(0, 3) == 0 ? QByteArray() : b.left(pos);
        }
    }

    // One generator serves the whole run, so a case depends on all the draws before it: to repeat
    // case 500 the loop has to start from 0.
    std::mt19937 gerador_;
};

// Counts and totals stand in for the contents, so a change that keeps all of them equal does not
// show here.
QString Retrato()
{
    const TEncerramento* e = ImpressoraFiscal()->Encerramento();
    if (!e)
        return QStringLiteral("sem encerramento|") + QString::number(ColProdutos()->NumeroItens());
    QStringList r;
    for (double v : {e->GetVlrDinheiro(), e->GetVlrReceber(), e->GetVlrConvenio(), e->GetVlrCheque(),
                     e->GetVlrChPreDatado(), e->GetVlrTroco()})
        r << QString::number(v);
    r << e->GetCodCartaoImportado() << QString::number(e->GetConvenios()->Count())
      << QString::number(e->GetCartoes2()->Count()) << QString::number(e->GetCuponsVinculados()->Count())
      << QString::number(e->GetRelatoriosGerenciais()->Count()) << QString::number(e->GetDAVsImportados() != nullptr)
      << e->GetOrcamento()->GetCodigo() << QString::number(ColProdutos()->NumeroItens());
    return r.join(QLatin1Char('|'));
}

} // namespace

TEST(ImportaDAVMutacao, ArquivosDanificadosNuncaDeixamVendaPelaMetade)
{
    SaleEnvironment ambiente;
    Contexto().InstalaDmPdvFisc(std::make_unique<BancoDAV>());
    auto& banco = static_cast<BancoDAV&>(*DmPdvFisc());
    for (const char* codigo : {"000001", "P00001"})
        banco.produtos[QLatin1String(codigo)] = [c = QString::fromLatin1(codigo)](TProduto& p) {
            p.SetCodProd(c);
            p.SetDescricao(QStringLiteral("PRODUTO"));
        };
    banco.convenios << QStringLiteral("0012");
    QStringList inesperadas;
    // Unknown texts are gathered instead of failing at once, and every yes/no question gets No.
    PresenterGuard apresentador([&](const QString& texto, int, int botoes) {
        if (std::none_of(kMensagens.begin(), kMensagens.end(), [&](const QString& m) { return texto.startsWith(m); }))
            inesperadas << texto;
        return botoes == mbSimNao ? mrNao : mrOk;
    });
    const QString pasta = ambiente.pasta.Path(QStringLiteral("dav"));
    ASSERT_TRUE(QDir().mkpath(pasta));
    ParamsEcf()->Importacao.PATHDOCAUXVENDA = pasta;
    const QString arquivo = pasta + QStringLiteral("/DAV0001.txt");
    const QString reprovado = pasta + QStringLiteral("/DAV0001.ARP");
    int tentativas = 0;
    bool recusado = false;
    TRegistroDialogo lista(Dialogos::ListaArquivosDAV, [](bool automatico, const QStringList& ignorados) {
        return SelecionaArquivoDAV(automatico, ignorados, {});
    });
    TRegistroDialogo valida(Dialogos::ValidaArquivoDAV,
                            [](const QString& nome) { return TImportaDAV().ValidaArquivo(nome); });
    // Only this step sets recusado, so a file stopped earlier by the list or the check leaves it
    // false and is expected to keep its name.
    TRegistroDialogo importa(Dialogos::ImportaArquivoDAV, [&](const QString& nome) {
        ++tentativas;
        recusado = !TImportaDAV().ImportaArquivo(nome);
        return !recusado;
    });
    TelaTeclasVazia tela;
    TTeclasFuncao teclas(tela);
    const QList<QByteArray> modelos = Modelos();
    Mutador mutador(20240315);
    int importados = 0;
    for (int caso = 0; caso < kCasos; ++caso) {
        // Every case starts from a new closing and no items, so nothing imported by one case can
        // hide or cause a difference in the next.
        ImpressoraFiscal()->DefineEncerramento(std::make_unique<TEncerramento>());
        ColProdutos()->Limpa();
        banco.diario.clear();
        // The importer may not be reached in this case; without the reset the answer of an earlier
        // one would be compared with the files.
        recusado = false;
        const QByteArray conteudo = mutador.Muta(modelos.at(caso % modelos.size()));
        // A new file each time: truncating one in place makes the file system flush it on close.
        QFile::remove(arquivo);
        // A ".ARP" left by the previous refusal would make this case look refused.
        QFile::remove(reprovado);
        {
            // The inner block closes the file, and so writes it out, before the import reads it.
            QFile f(arquivo);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(conteudo);
        }
        const QString antes = Retrato();
        if (teclas.ImportaDAV(true)) {
            ++importados;
            ASSERT_FALSE(QFile::exists(arquivo)) << caso;
            ASSERT_GT(ColProdutos()->NumeroItens(), 0) << caso;
            continue;
        }
        ASSERT_EQ(Retrato(), antes) << "caso " << caso;
        // The two checks together ask for exactly one of the names: refused means ".ARP" alone,
        // not taken means ".txt" alone.
        ASSERT_EQ(QFile::exists(reprovado), recusado) << caso;
        ASSERT_NE(QFile::exists(arquivo), recusado) << caso;
    }
    // Guards against a run that proves nothing: if the mutations spoiled nearly every header, all
    // cases would pass without reaching the importer. With 20000 cases more than 5000 must get
    // there.
    EXPECT_GT(tentativas, kCasos / 4);
    // Shows the first five texts only, with the full number beside them.
    EXPECT_EQ(inesperadas.mid(0, 5), QStringList()) << inesperadas.size() << " mensagens fora da lista";
    EXPECT_GT(importados, 0);
}
