// The item step on table files that stop taking writes during the sale (their permission
// taken away, or a full disk): the item is refused with the reason, and once the files take
// writes again the next item is sold and recorded once, with no restart of the program.
#include "data/dbf/Arquivo.h"
#include "harness/ArquivoImutavel.h"
#include "harness/VendaItemTeste.h"

#include "VendaLoja.h"

#include <QtCore/QDirIterator>
#include <QtCore/QtEndian>

namespace {

using namespace vendaloja;

std::function<void()> aoGravar;

void AvisaGravacao()
{
    if (aoGravar)
        aoGravar();
}

class TabelasTravadasDbf : public VendaLoja, public testing::WithParamInterface<bool> {
protected:
    TabelasTravadasDbf() : VendaLoja({}, std::make_unique<ImpressoraTeste>()) {}
    ~TabelasTravadasDbf() override
    {
        dbf::DefineObservadorGravacao(nullptr);
        aoGravar = nullptr;
    }

    ImpressoraTeste& impressora() { return static_cast<ImpressoraTeste&>(ambiente.impressora()); }

    // Queued as the sale screen queues it and the item step run: whether it was printed.
    bool VendeNaCaixa(const QString& codigo)
    {
        std::unique_ptr<TProduto> item = DmPdvFisc()->BuscaProduto(codigo);
        EXPECT_TRUE(item) << codigo.toStdString();
        if (!item)
            return false;
        item->SetQuantidade(1);
        const qsizetype impressos = impressora().itens.size();
        ambiente.fila().AdicionaItem(std::move(item));
        escalonador.ExecutaPendentes();
        return impressora().itens.size() > impressos;
    }

    // Every table, memo and index file refuses writes, even through the handles the till
    // holds open; false when the file system or the user does not allow it.
    bool TravaTabelas()
    {
        QDirIterator it(conjunto->Raiz(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            travas.push_back(std::make_unique<ArquivoImutavel>(it.next()));
            if (!travas.back()->Ok())
                return false;
        }
        return !travas.empty();
    }

    // The rows VendOld's header counts, read from the file's bytes.
    quint32 LinhasVendas() const
    {
        QFile f(conjunto->Arquivo(T("VendOld")));
        const QByteArray cabecalho = f.open(QIODevice::ReadOnly) ? f.read(8) : QByteArray();
        return cabecalho.size() == 8 ? qFromLittleEndian<quint32>(cabecalho.constData() + 4) : 0;
    }

    std::vector<std::unique_ptr<ArquivoImutavel>> travas;
    TEscalonadorEmLinha escalonador;
};

// Locked before the item, its first write fails; locked once the header counts its row, the
// undo of that row fails too and waits for the next transaction, which takes it back
// before anything else once the files take writes again.
TEST_P(TabelasTravadasDbf, ItemRecusadoEnquantoTravadasEOSeguinteGravadoUmaVezSemReiniciar)
{
    const bool depoisDaLinha = GetParam();
    ambiente.GuardaIdentidadeImpressora();
    Constroi();
    Contexto().InstalaDmPdvFisc(std::move(dm));
    ASSERT_TRUE(VendeNaCaixa(T("1")));

    const quint32 linhas = LinhasVendas();
    bool travou = true;
    if (depoisDaLinha) {
        aoGravar = [&] {
            if (travas.empty() && LinhasVendas() > linhas)
                travou = TravaTabelas();
        };
        dbf::DefineObservadorGravacao(&AvisaGravacao);
    } else {
        travou = TravaTabelas();
    }
    if (!travou)
        GTEST_SKIP() << "o sistema de arquivos ou o usuário não permite tornar arquivos imutáveis";
    mensagens.ExpectMatching(T("^Erro ao Efetuar Venda:\rErro ao gravar .*"), mtErro);
    EXPECT_FALSE(VendeNaCaixa(T("2")));
    dbf::DefineObservadorGravacao(nullptr);
    mensagens.VerifyAndClear();
    ASSERT_FALSE(travas.empty());

    travas.clear();
    EXPECT_TRUE(VendeNaCaixa(T("3"))) << "com as tabelas graváveis de novo, o item é vendido sem reiniciar";
    EXPECT_EQ(terminos, 0);
    EXPECT_EQ(dbfteste::ColunasXBase(*conjunto, T("VendOld"), {T("ITEM"), T("PRODUTO"), T("FLAG")}),
              (QStringList{T("001 00001 S"), T("002 00003 S")}));
    EXPECT_EQ(dbfteste::ColunasXBase(*conjunto, T("MvGeral"), {T("CODPROD")}).mid(5),
              (QStringList{T("00001"), T("00003")}));
    EXPECT_EQ(dbfteste::ColunasXBase(*conjunto, T("Produto"), {T("CODPROD"), T("ESTOQUE")}).mid(0, 3),
              (QStringList{T("00001 49"), T("00002 50"), T("00003 49")}));
    EXPECT_EQ(lojadbf::FalhasXBase(*conjunto), QString());
}

INSTANTIATE_TEST_SUITE_P(Momento, TabelasTravadasDbf, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& i) {
                             return i.param ? "DepoisDaLinhaDoItem" : "AntesDoItem";
                         });

} // namespace
