/*
 * Presses the sale screen's function keys through TTeclasFuncao and checks which dialogs open,
 * which messages appear and what happens to the coupon, the queue and the database. The Teclas
 * fixture gives it a recording screen, a door that counts clears and a database with a settable
 * shift, while each test registers its own dialog openings in an Alvos object. Items put in the
 * queue stay unsold until b.Vende() runs, so a test can press a key before and after the sale and
 * compare. Later tests follow one transaction through its diary, to see what was committed and in
 * what order.
 */
#include "harness/VendaItemTeste.h"

#include "core/config/classProcUnic.h"
#include "core/controle/Dialogos.h"
#include "core/controle/PortaTelaVenda.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/ClassCartaoNovartis.h"
#include "core/registros/classDAV.h"
#include "core/registros/classEncerramento.h"
#include "core/tela/TeclasFuncao.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <gtest/gtest.h>

namespace {

// The sale screen's side of the keys, recorded.
class TelaTeste : public ITelaTeclas {
public:
    // Both panels report themselves visible, and no test here changes that.
    bool davVisivel = true;
    bool novartisVisivel = true;
    // Log of the screen calls in the order they came. The tests only look for an entry with
    // contains, so they do not pin that order.
    QStringList acoes;
    // Optional hook that lets a test act on an entered product, for instance by queueing it. It is
    // empty by default, which is why EntraProduto checks it before calling.
    std::function<void(const QString&, std::optional<double>)> aoEntrar;

    bool PainelDAVVisivel() const override { return davVisivel; }
    bool PainelNovartisVisivel() const override { return novartisVisivel; }
    void MostraAutenticacaoNovartis() override { acoes << QStringLiteral("autenticacao"); }
    void EscondeFoto() override { acoes << QStringLiteral("escondeFoto"); }
    void IniciaTimerFoto() override { acoes << QStringLiteral("timerFoto"); }
    void FocaPrimeiroCampo() override { acoes << QStringLiteral("foco"); }
    void EntraProduto(const QString& codigo, std::optional<double> quantidade) override
    {
        // The quantity is added only when one was given: code 789 alone is logged as "entra 789",
        // and with a quantity of 2 as "entra 789 2".
        acoes << QStringLiteral("entra ") + codigo
                     + (quantidade ? QLatin1Char(' ') + QString::number(*quantidade) : QString());
        if (aoEntrar)
            aoEntrar(codigo, quantidade);
    }
    void DesabilitaEntrada() override { acoes << QStringLiteral("desabilita"); }
    void IniciaTimerDocAuxVenda() override { acoes << QStringLiteral("timerDAV"); }
    void FechaTela() override { acoes << QStringLiteral("fecha"); }
    void CursorEspera(bool) override {}
};

// Only the clearing of the entry matters here. The tests read the count before and after a key and
// take exactly one more as the sign that a new sale was started.
class PortaTeste : public IPortaTelaVenda {
public:
    int limpezas = 0;
    void MostraCOO(bool, const QString&) override {}
    void MostraFotoPadrao() override {}
    void LimpaEntrada() override { ++limpezas; }
    void MostraConexao(int) override {}
    void HabilitaEntrada() override {}
    void DesabilitaEntrada() override {}
    void TrazParaFrente() override {}
};

class BancoComTurno : public BancoTeste {
public:
    // Read again at each BuscaTurnoAtual, so a test can change the shift between two keys. Empty
    // means the operator has no open shift.
    QString turno = QStringLiteral("01");
    void BuscaTurnoAtual(const QString&, QString& t) override { t = turno; }
};

// Counts how often each registered target opened.
struct Alvos {
    // Declared before registros and so destroyed after them: the registered openings write into
    // this map through a captured this. For the same reason an Alvos must stay where it is while
    // its openings are registered.
    QMap<QString, int> aberturas;
    template <class D, class F> void Registra(D& dialogo, F abertura)
    {
        // A shared_ptr<void> keeps the deleter of the concrete type it was made from, so
        // registrations for dialogs of different signatures can share one vector and each is still
        // destroyed as what it is.
        registros.push_back(std::make_shared<TRegistroDialogo<D>>(dialogo, abertura));
    }
    template <class D> void Conta(D& dialogo, const QString& nome)
    {
        // Taking any arguments lets one lambda serve every dialog signature. The answer is the
        // default value of the dialog's result type, such as false or an empty string, so a dialog
        // whose answer matters to the test needs Registra instead.
        Registra(dialogo, [this, nome](auto&&...) {
            ++aberturas[nome];
            return typename D::Abertura::result_type();
        });
    }
    std::vector<std::shared_ptr<void>> registros;
};

struct Teclas : ::testing::Test {
    BancadaVenda b;
    TelaTeste tela;
    PortaTeste porta;
    // Built from tela, which therefore has to stay declared above it.
    TTeclasFuncao teclas{tela};
    MessageScript mensagens;

    Teclas()
    {
        // Has to happen before any call to banco(), whose cast is valid only while this object is
        // the installed database.
        Contexto().InstalaDmPdvFisc(std::make_unique<BancoComTurno>());
        b.ambiente.controle().DefinePorta(&porta);
    }
    // The cast is unchecked. It relies on the constructor's installation, so a test that installs
    // another database must not call this afterwards.
    BancoComTurno& banco() { return static_cast<BancoComTurno&>(*DmPdvFisc()); }
    // Only queues the two items. They count as unsold until the test calls b.Vende(), and several
    // tests press keys in that gap.
    void AbreCupomComDoisItens()
    {
        b.ambiente.Enfileira(QStringLiteral("A"), 1, 10);
        b.ambiente.Enfileira(QStringLiteral("B"), 1, 10);
    }
};

TEST_F(Teclas, KeysOfTheSoldQueueWaitUntilEveryItemIsSold)
{
    Alvos alvos;
    alvos.Conta(Dialogos::PesquisaCliente, QStringLiteral("F5"));
    // Registered by hand because Conta would answer with an empty code, and this test needs one
    // that reaches the product entry.
    alvos.Registra(Dialogos::ConsultaPreco, [&] {
        ++alvos.aberturas[QStringLiteral("F8")];
        return QStringLiteral("789");
    });
    alvos.Conta(Dialogos::FuncoesEcf, QStringLiteral("F12"));
    AbreCupomComDoisItens();
    // A key held back by the queue still returns true, so the return value does not tell whether
    // anything opened. Only the counts do.
    for (int tecla : {Qt::Key_F5, Qt::Key_F8, Qt::Key_F12})
        EXPECT_TRUE(teclas.TeclaFuncao(tecla));
    EXPECT_TRUE(alvos.aberturas.isEmpty());
    b.Vende();
    for (int tecla : {Qt::Key_F5, Qt::Key_F8, Qt::Key_F12})
        teclas.TeclaFuncao(tecla);
    // One opening each, not two: the presses made while items were waiting are dropped, not kept
    // and replayed after the sale.
    EXPECT_EQ(alvos.aberturas, (QMap<QString, int>{{"F5", 1}, {"F8", 1}, {"F12", 1}}));
    EXPECT_TRUE(tela.acoes.contains(QStringLiteral("entra 789")));
}

TEST_F(Teclas, ClosingWaitsForTheQueueAndStartsANewSaleOnceTheCouponIsClosed)
{
    Alvos alvos;
    // Closing the coupon inside the opening is what tells IniciaEncerramento, once the dialog
    // returns, that the sale was finished rather than left.
    alvos.Registra(Dialogos::Encerramento, [&](bool) {
        ++alvos.aberturas[QStringLiteral("F11")];
        b.ambiente.controle().SetCupomAberto(false); // the closing screen finished the sale
    });
    mensagens.Expect(QStringLiteral("O Cupom não foi Inicializado.\rEncerramento não Permitido!"), mtAlerta);
    teclas.IniciaEncerramento();
    mensagens.VerifyAndClear();

    // The refusals are walked in order: no coupon, then a coupon without sold items, then items
    // still waiting in the queue. Only after b.Vende() does F11 get through.
    b.ambiente.controle().SetCupomAberto(true);
    mensagens.Expect(QStringLiteral("Nenhum Item foi Vendido.\rEncerramento não Permitido!"), mtAlerta);
    teclas.IniciaEncerramento();
    mensagens.VerifyAndClear();

    AbreCupomComDoisItens();
    teclas.TeclaFuncao(Qt::Key_F11);
    EXPECT_EQ(alvos.aberturas.value(QStringLiteral("F11")), 0);
    b.Vende();
    // Read after the sale, so that any clearing done while selling does not count towards the one
    // expected from F11.
    const int limpezas = porta.limpezas;
    teclas.TeclaFuncao(Qt::Key_F11);
    EXPECT_EQ(alvos.aberturas.value(QStringLiteral("F11")), 1);
    EXPECT_EQ(porta.limpezas, limpezas + 1) << "NovaVenda";
    EXPECT_EQ(b.ambiente.fila().NumeroItens(), 0);
    EXPECT_TRUE(tela.acoes.contains(QStringLiteral("foco")));
}

TEST_F(Teclas, ImportsAndFiscalMenuRefuseOrOpenByTheCouponAndTheImportKind)
{
    Alvos alvos;
    alvos.Conta(Dialogos::ImportaComandas, QStringLiteral("comandas"));
    alvos.Conta(Dialogos::MenuFiscal, QStringLiteral("menu fiscal"));
    // With ImportaComanda at "S", F9 opens the import even though a coupon is open. With "N" and
    // ImpDocAuxVenda at "S", the same key goes to the DAV import, which an open coupon blocks.
    b.ambiente.controle().SetCupomAberto(true);
    b.ambiente.params().ParamEcf.ImportaComanda = QStringLiteral("S");
    teclas.TeclaFuncao(Qt::Key_F9);
    EXPECT_EQ(alvos.aberturas.value(QStringLiteral("comandas")), 1);

    b.ambiente.params().ParamEcf.ImportaComanda = QStringLiteral("N");
    b.ambiente.params().ParamEcf.ImpDocAuxVenda = QStringLiteral("S");
    mensagens.Expect(QStringLiteral("Para importar um novo DAV,\rfinalize ou cancele o cupom."), mtInformacao);
    teclas.TeclaFuncao(Qt::Key_F9);
    // The F9 message has to be used up by the key before this one is added. The single
    // VerifyAndClear below then covers both refusals.
    mensagens.Expect(QStringLiteral("Opção não disponível!\rFinalize ou cancele o cupom."), mtInformacao);
    teclas.TeclaFuncao(Qt::Key_F10);
    mensagens.VerifyAndClear();
    EXPECT_EQ(alvos.aberturas.value(QStringLiteral("menu fiscal")), 0);

    b.ambiente.controle().SetCupomAberto(false);
    teclas.TeclaFuncao(Qt::Key_F10);
    EXPECT_EQ(alvos.aberturas.value(QStringLiteral("menu fiscal")), 1);
}

TEST_F(Teclas, WaitingRoomOnlyAtTheFuelStation)
{
    Alvos alvos;
    alvos.Conta(Dialogos::SalaEspera, QStringLiteral("F1"));
    // Without UsaPosto the key is not handled at all and returns false, unlike a refused key,
    // which returns true.
    EXPECT_FALSE(teclas.TeclaFuncao(Qt::Key_F1));
    b.ambiente.params().ParamEcf.UsaPosto = QStringLiteral("S");
    EXPECT_TRUE(teclas.TeclaFuncao(Qt::Key_F1));
    EXPECT_EQ(alvos.aberturas.value(QStringLiteral("F1")), 1);

    // The shift is looked up at each press, so a shift that ends after a first successful F1 shuts
    // the waiting room again and the count stays at 1.
    banco().turno.clear();
    mensagens.Expect(QStringLiteral("Não há turno aberto para esse operador!"), mtInformacao);
    teclas.TeclaFuncao(Qt::Key_F1);
    EXPECT_EQ(alvos.aberturas.value(QStringLiteral("F1")), 1);
}

TEST_F(Teclas, WithoutTargetsEveryKeyShowsAndChangesNothing)
{
    b.ambiente.params().ParamEcf.UsaPosto = QStringLiteral("S");
    b.ambiente.params().ParamEcf.ImpDocAuxVenda = QStringLiteral("S");
    for (bool cupom : {false, true}) {
        b.ambiente.controle().SetCupomAberto(cupom);
        if (cupom) {
            AbreCupomComDoisItens();
            b.Vende();
        }
        const QStringList diario = banco().diario;
        const int itens = b.ambiente.fila().NumeroItens();
        // Each pass leaves out the keys that would answer with a refusal in that state: F9 and F10
        // while a coupon is open, F11 while none is.
        const QList<int> teclasDoEstado =
            cupom ? QList<int>{Qt::Key_F1, Qt::Key_F5, Qt::Key_F7, Qt::Key_F8, Qt::Key_F11, Qt::Key_F12}
                  : QList<int>{Qt::Key_F1, Qt::Key_F5, Qt::Key_F7, Qt::Key_F8, Qt::Key_F9, Qt::Key_F10, Qt::Key_F12};
        for (int tecla : teclasDoEstado)
            teclas.TeclaFuncao(tecla);
        // The coupon flag and the queue size must come out as they went in: a dialog that cannot
        // open must not be taken for one that was confirmed.
        EXPECT_EQ(b.ambiente.controle().GetCupomAberto(), cupom);
        EXPECT_EQ(b.ambiente.fila().NumeroItens(), itens);
        EXPECT_EQ(banco().Chamadas(QStringLiteral("CancelaCupomBanco")), 0);
        EXPECT_FALSE(tela.acoes.contains(QStringLiteral("fecha")));
        (void)diario;
    }
}

// A benefit client whose transaction validated products and that the operator ends.
class CartaoTeste : public TCartaoNovartis {
public:
    int limpezas = 0;
    bool VerificaElegibilidade(const QString&, const QString&) override { return false; }
    // Reports a transaction under way at every call, so that F7 has one to cancel.
    bool TransacaoEmAndamento() const override { return true; }
    void LimpaTransacao() override { ++limpezas; }
};

// Writes the export into the same diary the database uses, so the test can compare the positions
// of commit and export. Both pointers must be set before an export can run.
class ControleTeste : public TControlePDV {
public:
    QStringList* diario = nullptr;
    const bool* transacaoAtiva = nullptr;
    void GravaExportacaoVenda(const QString& cancelado) override
    {
        *diario << QStringLiteral("exportacao ") + cancelado + (*transacaoAtiva ? " em transação" : "");
    }
};

TEST_F(Teclas, BenefitCancellationCommitsBeforeTheExportOrRollsBackWhenThePrinterRefuses)
{
    for (bool impressoraRecusa : {true, false}) {
        SCOPED_TRACE(impressoraRecusa ? "impressora recusa" : "impressora cancela");
        auto controle = std::make_unique<ControleTeste>();
        controle->diario = &banco().diario;
        controle->transacaoAtiva = &banco().transacaoAtiva;
        controle->DefineCartaoNovartis(std::make_unique<CartaoTeste>());
        controle->DefinePorta(&porta);
        // Ownership passes to the context here, so the diary, the flag, the card and the door are
        // all set on the controller beforehand.
        Contexto().InstalaControlePDV(std::move(controle));
        AbreCupomComDoisItens();
        b.Vende();
        if (impressoraRecusa)
            b.impressora().Recusa(QStringLiteral("CancelaCupom"));
        // Selling writes to the diary too. Clearing it here leaves only what F7 does, so a commit
        // found later cannot be one that belongs to the sale.
        banco().diario.clear();
        const int limpezas = porta.limpezas;
        mensagens.Expect(QStringLiteral("Transação Cancelada pelo Operador. O cumpom será cancelado!"), mtAlerta);
        teclas.TeclaFuncao(Qt::Key_F7);
        mensagens.VerifyAndClear();
        const QStringList diario = banco().diario;
        if (impressoraRecusa) {
            EXPECT_TRUE(diario.contains(QStringLiteral("DesfazTransacao(1)"))) << diario.join('\n').toStdString();
            EXPECT_TRUE(diario.filter(QStringLiteral("exportacao")).isEmpty());
            EXPECT_TRUE(b.ambiente.controle().GetCupomAberto());
            EXPECT_EQ(porta.limpezas, limpezas);
            // The refused cancellation left the coupon open on the printer. It is cancelled here
            // so that the next pass starts with none.
            b.impressora().CancelaCupom();
        } else {
            const int commit = diario.indexOf(QStringLiteral("ConfirmaTransacao(1)"));
            // indexOf compares whole entries. An export made inside a transaction is logged with "
            // em transação" at the end, so it would not match and the check below would fail.
            const int exportacao = diario.indexOf(QStringLiteral("exportacao S"));
            EXPECT_GE(commit, 0) << diario.join('\n').toStdString();
            // A missing entry has index -1. As commit is already known to be 0 or more, being
            // greater also proves that the export took place.
            EXPECT_GT(exportacao, commit);
            EXPECT_FALSE(b.ambiente.controle().GetCupomAberto());
            EXPECT_EQ(porta.limpezas, limpezas + 1) << "NovaVenda";
        }
        // Checked in both passes, because the refusal path has to release ProcUnic just as the
        // successful one does.
        EXPECT_TRUE(ProcUnic()->Livre());
        // The refusal pass ends with the coupon still marked open and its items in the queue, so
        // the state is put back by hand for the next round.
        b.ambiente.controle().SetCupomAberto(false);
        b.ambiente.fila().Limpa();
        b.ambiente.controle().SetIndiceItem(0);
    }
}

// Builds a fuel item of quantity 10 at price 5. The hour is the same for all, so it is the nozzle
// that tells the fuellings apart in the diary: nozzle 01 shows up as "01 10:00:00".
std::unique_ptr<TProduto> ItemCombustivel(const QString& codigo, const QString& bico)
{
    auto item = std::make_unique<TProduto>();
    item->SetCodProd(codigo);
    item->SetDescricao(QStringLiteral("GASOLINA"));
    item->SetQuantidade(10);
    item->SetPreco(5);
    auto abastecimento = std::make_unique<TAbastecimento>();
    abastecimento->SetCodBico(bico);
    abastecimento->SetHora(QStringLiteral("10:00:00"));
    item->SetAbastecimento(std::move(abastecimento));
    return item;
}

TEST_F(Teclas, FuellingsLeaveThePendingListOnlyWithTheirSoldItem)
{
    b.ambiente.params().ParamEcf.UsaPosto = QStringLiteral("S");
    Alvos alvos;
    // The flags are passed by reference and the caller reads them after the dialog returns: vende
    // has to be true for the returned items to be sold.
    alvos.Registra(Dialogos::SalaEspera, [](TTeclasFuncao&, bool& vende, bool&, bool&) {
        vende = true;
        std::vector<std::unique_ptr<TProduto>> itens;
        itens.push_back(ItemCombustivel(QStringLiteral("G1"), QStringLiteral("01")));
        itens.push_back(ItemCombustivel(QStringLiteral("G2"), QStringLiteral("02")));
        return itens;
    });
    // The 2 aims at the second VendeItem, so G1 is sold and G2 is refused within the same
    // b.Vende().
    b.impressora().Recusa(QStringLiteral("VendeItem"), 2);
    teclas.TeclaFuncao(Qt::Key_F1);
    b.Vende();
    // confirmados holds only what was committed, while Chamadas counts every call. Nozzle 02 is
    // thus counted below but missing here, and the empty pendentes shows that no write was left
    // open.
    EXPECT_TRUE(banco().confirmados.contains(QStringLiteral("ExcluiAbastecimento(01 10:00:00)")));
    EXPECT_FALSE(banco().confirmados.contains(QStringLiteral("ExcluiAbastecimento(02 10:00:00)")));
    EXPECT_TRUE(banco().pendentes.isEmpty());
    EXPECT_EQ(banco().Chamadas(QStringLiteral("ExcluiAbastecimento")), 2) << "the second was written and rolled back";
}

// A coupon closed on paper whose closing the database has not recorded keeps the waiting
// room shut: its fuellings would be sold into a coupon the printer no longer has open.
TEST_F(Teclas, WaitingRoomStaysShutWhileACutClosingIsNotRecorded)
{
    b.ambiente.params().ParamEcf.UsaPosto = QStringLiteral("S");
    Alvos alvos;
    alvos.Conta(Dialogos::SalaEspera, QStringLiteral("F1"));
    b.ambiente.controle().SetCupomAberto(true);
    b.ambiente.controle().SetCupomNaoGravado(QStringLiteral("000123"));
    // Only the start of the text is matched. The number in it must be the one given to
    // SetCupomNaoGravado.
    mensagens.ExpectMatching(QStringLiteral("^O cupom 000123 foi encerrado na impressora"), mtErro);
    teclas.TeclaFuncao(Qt::Key_F1);
    mensagens.VerifyAndClear();
    EXPECT_EQ(alvos.aberturas.value(QStringLiteral("F1")), 0);
    EXPECT_EQ(ColProdutos()->NumeroItens(), 0);
    b.ambiente.controle().SetCupomNaoGravado(QString());
}

// The waiting room's sale by contract goes with every opening of the closing screen until a
// finished sale ends it; meanwhile the waiting room stays shut.
TEST_F(Teclas, AContractSaleReachesTheClosingScreenUntilTheSaleIsFinished)
{
    b.ambiente.params().ParamEcf.UsaPosto = QStringLiteral("S");
    Alvos alvos;
    alvos.Registra(Dialogos::SalaEspera, [](TTeclasFuncao&, bool& vende, bool&, bool& contrato) {
        vende = contrato = true;
        std::vector<std::unique_ptr<TProduto>> itens;
        itens.push_back(ItemCombustivel(QStringLiteral("G1"), QStringLiteral("01")));
        return itens;
    });
    // One entry per opening of the closing screen, holding the contract flag it received.
    QList<bool> contratos;
    // While false, the closing screen returns with the coupon still open, as if left by the
    // operator. When true, it finishes the sale.
    bool finaliza = false;
    alvos.Registra(Dialogos::Encerramento, [&](bool contrato) {
        contratos << contrato;
        if (finaliza)
            b.ambiente.controle().SetCupomAberto(false);
    });
    teclas.TeclaFuncao(Qt::Key_F1);
    b.Vende();
    teclas.TeclaFuncao(Qt::Key_F11); // left with Esc
    mensagens.Expect(QStringLiteral("Não e possivel voltar a sala de espera com uma venda por contrato em aberto!"),
                     mtInformacao);
    teclas.TeclaFuncao(Qt::Key_F1);
    mensagens.VerifyAndClear();
    finaliza = true;
    teclas.TeclaFuncao(Qt::Key_F11);
    // The second true shows that the abandoned closing did not use up the flag. Only the finished
    // sale resets it, as the next check confirms.
    EXPECT_EQ(contratos, (QList<bool>{true, true}));
    EXPECT_FALSE(teclas.GetVendaContrato());
}

TEST(NomeDavReprovado, TheExtensionBecomesArp)
{
    EXPECT_EQ(NomeDavReprovado(QStringLiteral("/dav/PEDIDO.TXT")), QStringLiteral("/dav/PEDIDO.ARP"));
    // Only a dot in the file name counts. The one in "/dav.d" is left alone and, as PEDIDO has no
    // extension, ".ARP" is added at the end.
    EXPECT_EQ(NomeDavReprovado(QStringLiteral("/dav.d/PEDIDO")), QStringLiteral("/dav.d/PEDIDO.ARP"));
    EXPECT_EQ(NomeDavReprovado(QStringLiteral("/dav/P.dados")), QStringLiteral("/dav/P.ARP"));
}

TEST_F(Teclas, AFailedDavIsRenamedOrRememberedWhenItCannotBe)
{
    const QString pasta = b.ambiente.pasta.Path(QStringLiteral("dav"));
    QDir().mkpath(pasta);
    const QString arquivo = pasta + QStringLiteral("/PEDIDO.TXT");
    // Creates an empty file on disk for the rename to act on. The temporary QFile closes it at the
    // end of the statement.
    QFile(arquivo).open(QIODevice::WriteOnly);
    QStringList ignorados;
    Alvos alvos;
    // Offers the same file at every round and keeps the list of files to ignore that it was given,
    // so the last round can be checked.
    alvos.Registra(Dialogos::ListaArquivosDAV, [&](bool, const QStringList& i) {
        ignorados = i;
        return arquivo;
    });
    alvos.Registra(Dialogos::ValidaArquivoDAV, [&](const QString&) {
        ++alvos.aberturas[QStringLiteral("valida")];
        return true;
    });
    // Conta answers with the default value, which ImportaDAV takes as a failed import. Validation
    // above answers true, so the failure comes from this step.
    alvos.Conta(Dialogos::ImportaArquivoDAV, QStringLiteral("importa"));
    mensagens.Expect(QStringLiteral("O DAV ") + arquivo
                         + QStringLiteral(" foi reprovado na importação\re foi renomeado para ") + pasta
                         + QStringLiteral("/PEDIDO.ARP."),
                     mtAlerta);
    EXPECT_FALSE(teclas.ImportaDAV());
    EXPECT_TRUE(QFile::exists(pasta + QStringLiteral("/PEDIDO.ARP")));
    EXPECT_FALSE(QFile::exists(arquivo));

    QFile(arquivo).open(QIODevice::WriteOnly); // the same name again, and the ARP name taken
    mensagens.ExpectMatching(
        QStringLiteral("^O DAV .*PEDIDO.TXT foi reprovado na importação\re não pôde ser renomeado para .*PEDIDO.ARP"),
        mtAlerta);
    EXPECT_FALSE(teclas.ImportaDAV());
    mensagens.VerifyAndClear();
    EXPECT_FALSE(teclas.ImportaDAV(true));
    EXPECT_EQ(ignorados, QStringList{arquivo});
    // Three rounds but two validations: in the third, the list still returns the remembered file,
    // and ImportaDAV turns it down before validating.
    EXPECT_EQ(alvos.aberturas.value(QStringLiteral("valida")), 2) << "the remembered file is not taken again";
}

TEST_F(Teclas, QuoteItemsNotPassedAreConfirmedEnteredAndMarked)
{
    b.ambiente.impressora().DefineEncerramento(std::make_unique<TEncerramento>());
    TEncerramento& enc = *b.ambiente.impressora().Encerramento();
    enc.GetOrcamento()->SetCodigo(QStringLiteral("900"));
    enc.GetOrcamento()->SetItens(std::make_unique<TColProdutos>());
    auto orcado = std::make_unique<TProduto>();
    orcado->SetCodProd(QStringLiteral("A"));
    orcado->SetDescricao(QStringLiteral("PRODUTO A"));
    orcado->SetQuantidade(3);
    enc.GetOrcamento()->GetItens()->AdicionaItem(std::move(orcado));
    b.ambiente.params().ParamEcf.OrcVendaAssistida = true;
    b.ambiente.params().Execucao.ChecaVendaAssistida = true;
    // One of the three quoted units is sold, which leaves 2 to be listed, shown as "2,00".
    b.ambiente.Enfileira(QStringLiteral("A"), 1, 10);
    b.Vende();
    // Starts with the opposite of the expected value, so the check further down also fails if the
    // entry hook never ran.
    bool checaDuranteEntrada = true;
    // Plays the part of the screen by queueing the code it was handed, with the missing quantity,
    // and notes whether the quote check was on at that moment.
    tela.aoEntrar = [&](const QString& codigo, std::optional<double> quantidade) {
        checaDuranteEntrada = b.ambiente.params().Execucao.ChecaVendaAssistida;
        b.ambiente.Enfileira(codigo, quantidade.value_or(1), 10);
    };
    QList<TItemNaoBaixado> listados;
    bool resposta = false;
    Alvos alvos;
    alvos.Registra(Dialogos::ItensNaoBaixados, [&](const QList<TItemNaoBaixado>& itens) {
        listados = itens;
        return resposta;
    });
    alvos.Conta(Dialogos::Encerramento, QStringLiteral("F11"));

    teclas.IniciaEncerramento(); // "Não - F5"
    ASSERT_EQ(listados.size(), 1);
    EXPECT_EQ(listados[0].descricao, QStringLiteral("PRODUTO A"));
    EXPECT_EQ(listados[0].quantidade, QStringLiteral("2,00"));
    EXPECT_EQ(alvos.aberturas.value(QStringLiteral("F11")), 0);
    // Refusing the list stops the closing and enters nothing.
    EXPECT_EQ(b.ambiente.fila().NumeroItens(), 1);

    resposta = true; // "Sim - F4"
    teclas.IniciaEncerramento();
    ASSERT_EQ(b.ambiente.fila().NumeroItens(), 2);
    EXPECT_EQ(b.ambiente.fila().GetItem(1)->GetQuantidade(), 2.0);
    EXPECT_EQ(b.ambiente.fila().GetItem(0)->GetMarcaEntrega(), QStringLiteral("M"));
    EXPECT_EQ(b.ambiente.fila().GetItem(1)->GetMarcaEntrega(), QStringLiteral("I"));
    // The quote check is off while the missing items are being entered and on again afterwards.
    EXPECT_FALSE(checaDuranteEntrada);
    EXPECT_TRUE(b.ambiente.params().Execucao.ChecaVendaAssistida);

    b.Vende();
    // Brings the sold total to 1 + 2 + 1 = 4 against 3 in the quote. Nothing is missing any more,
    // so the closing warns about the difference instead.
    b.ambiente.Enfileira(QStringLiteral("A"), 1, 10);
    b.Vende();
    mensagens.Expect(QStringLiteral("Produto A - PRODUTO A\rcom quantidade diferente da informada no orçamento."),
                     mtAlerta);
    teclas.IniciaEncerramento();
}

} // namespace
