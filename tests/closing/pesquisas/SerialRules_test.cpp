// The serial dialog's checks apart from its widgets: the phone-sale rules in their order
// over the item and the sale queue.
#include "closing/PesquisasDemo.h"
#include "closing/pesquisas/SerialRules.h"
#include "core/registros/classProduto.h"
#include "harness/MessageScript.h"

namespace {

#define T QStringLiteral

// The same constants are written into the parameters by the fixture and onto the items by the
// tests, so a rule that compares the two finds a match by construction.
const QString kChip = T("000021");
const QString kGrupoCelular = T("006");
const QString kGrupoAcessorio = T("007");

// Each test gets a fresh fixture, so the parameters set here hold for it alone. TamanhoContrato =
// 8 is behind two results below: the contract "1234" is refused as too short, and PreparaCampos
// gives 8 as the field's length.
class SerialRulesDemo : public PesquisasDemo {
protected:
    SerialRulesDemo()
    {
        // A reference into the environment's own parameters: a copy would leave the rules, which
        // receive ambiente.params(), with the old values.
        TParamTabelaWeb& web = ambiente.params().ParaWEB;
        web.ProdutosChip = kChip;
        web.GrupoProdCel = kGrupoCelular;
        web.GrupoAcessorios = kGrupoAcessorio;
        web.TamanhoContrato = 8;
    }
    // A phone of the demo's "DIVERSOS" group, in a sale with the operator's plan.
    static std::unique_ptr<TProduto> Celular(int operacao, const QString& plano = T("2"))
    {
        // The item goes to the caller and stays out of the queue; the rules receive it apart from
        // the lines already sold.
        auto p = std::make_unique<TProduto>();
        p->SetCodProd(T("000020"));
        p->SetCodGrupo(kGrupoCelular);
        p->SetOperacao(operacao);
        p->SetTipoPlano(plano);
        return p;
    }
    // Queues a sold phone line with its contract.
    TProduto& Vendido(const QString& codigo, const QString& grupo, const QString& contrato, int operacao = 1)
    {
        // The reference is to the queued item itself, so a later change such as SetCancelado is
        // seen by the rules. ContratoRepetidoSalvoCelularCancelado still uses it after queueing a
        // second line, so it has to survive that.
        TProduto& p = ambiente.Enfileira(codigo, 1, 10);
        p.SetCodGrupo(grupo);
        p.SetOperacao(operacao);
        auto serial = std::make_unique<TSerial>();
        serial->SetTelefone(T("(11)9999-8888"));
        serial->SetContrato(contrato);
        p.SetSerial(std::move(serial));
        return p;
    }
};

TEST_F(SerialRulesDemo, OperacaoNaOrdemDasRegras)
{
    // Each row differs from a passing sale in what its name says. Operation 5 takes an
    // authorisation number in the contract field, which is why 20 digits pass there and letters do
    // not. The blank phone mask passes without a plan or for an accessory, as neither reaches the
    // phone check.
    const struct {
        const char* nome;
        int operacao;
        const char* plano;
        const char* grupo;
        const char* telefone;
        const char* contrato;
        int limiteInferior;
        const char* mensagem; // empty: passes
        // Nenhum does not mean that the row passed: the plan "0" refusal also names no field.
        CampoSerial foco;
    } casos[] = {
        {"sem plano", 1, "", "006", "(  )    -    ", "", 0, "", CampoSerial::Nenhum},
        {"acessório", 1, "2", "007", "(  )    -    ", "", 0, "", CampoSerial::Nenhum},
        {"migração ao pré com plano 0", 3, "0", "006", "(11)9999-8888", "", 0,
         "Para esta operação o plano deve ser Pré-Pago", CampoSerial::Nenhum},
        {"refidelização sem autorização", 5, "2", "006", "(11)9999-8888", "", 0,
         "Para refidelização você deverá informar o número da autorização", CampoSerial::Contrato},
        {"autorização de 20 dígitos", 5, "2", "006", "(11)9999-8888", "12345678901234567890", 0, "",
         CampoSerial::Nenhum},
        {"autorização com letras", 5, "2", "006", "(11)9999-8888", "1234AB", 0,
         "Número de autorização inválido !\rDeve ser informado somente números", CampoSerial::Contrato},
        {"telefone incompleto", 1, "2", "006", "(11)9999-88  ", "12345678", 0, "O número do telefone está incompleto !",
         CampoSerial::Telefone},
        {"abaixo do limite", 1, "2", "006", "(11)8999-8888", "12345678", 91, "Número de telefone inválido !",
         CampoSerial::Telefone},
        {"dentro dos limites", 1, "2", "006", "(11)9599-8888", "12345678", 91, "", CampoSerial::Nenhum},
        {"contrato vazio", 1, "2", "006", "(11)9999-8888", "  ", 0,
         "Para esta operação você deverá informar o número do contrato", CampoSerial::Contrato},
        {"contrato curto", 1, "2", "006", "(11)9999-8888", "1234", 0,
         "O número de contrato deverá conter no mínimo 8 dígitos", CampoSerial::Contrato},
        {"plano 1 dispensa o contrato", 1, "1", "006", "(11)9999-8888", "", 0, "", CampoSerial::Nenhum},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        ambiente.params().ParaTlm.LimiteInferiorFone = c.limiteInferior;
        // With a lower limit of 0 both limits are 0 and the number's range is not checked. With 91
        // to 99, the 89 of (11)8999-8888 falls below and the 95 of (11)9599-8888 lies inside.
        ambiente.params().ParaTlm.LimiteSuperiorFone = c.limiteInferior ? 99 : 0;
        auto item = Celular(c.operacao, QString::fromLatin1(c.plano));
        item->SetCodGrupo(QString::fromLatin1(c.grupo));
        MessageScript script;
        // The messages hold accented letters, which take two bytes in UTF-8 and would come out as
        // two characters each through fromLatin1; the other columns are plain ASCII.
        const QString mensagem = QString::fromUtf8(c.mensagem);
        if (!mensagem.isEmpty())
            script.Expect(mensagem, mtInformacao);
        // New rules for each row, so the focus left by one refusal cannot be read as the next
        // row's.
        SerialRules regras(*item, ambiente.fila(), ambiente.params());
        EXPECT_EQ(regras.ValidaOperacao({T("S1"), QString::fromLatin1(c.telefone), QString::fromLatin1(c.contrato)}),
                  mensagem.isEmpty());
        EXPECT_EQ(regras.Foco(), c.foco);
    }
}

TEST_F(SerialRulesDemo, ChipDepoisDoCelularCopiaTelefoneEContrato)
{
    Vendido(T("000020"), kGrupoCelular, T("C7654321"));
    auto chip = std::make_unique<TProduto>();
    chip->SetCodProd(kChip);
    chip->SetOperacao(1);
    // The temporary rules object is gone after this statement; the prepared fields are kept in p.
    const TPreparacaoSerial p = SerialRules(*chip, ambiente.fila(), ambiente.params()).PreparaCampos();
    EXPECT_EQ(p.telefone, T("(11)9999-8888"));
    EXPECT_EQ(p.contrato, T("C7654321"));
    EXPECT_EQ(p.tamanhoContrato, 8);
    EXPECT_EQ(p.rotuloContrato, T("Contrato"));

    // The phone line is still queued, so the empty phone below comes from the kind of item and not
    // from an empty queue.
    const auto refidelizacao = Celular(5);
    const TPreparacaoSerial r = SerialRules(*refidelizacao, ambiente.fila(), ambiente.params()).PreparaCampos();
    EXPECT_EQ(r.tamanhoContrato, 20);
    EXPECT_EQ(r.rotuloContrato, T("Número de Autorização"));
    EXPECT_TRUE(r.telefone.isEmpty()) << "only a chip takes the phone's data";
}

TEST_F(SerialRulesDemo, ContratoRepetidoSalvoCelularCancelado)
{
    // The first line queued, hence the "Item: 1" of the message expected below.
    TProduto& primeiro = Vendido(T("000020"), kGrupoCelular, T("C1234567"));
    Vendido(T("000001"), T("001"), T("C1234567")); // not a phone: not compared
    const auto segundo = Celular(1);
    // The phone differs from the queued (11)9999-8888, leaving the contract as the only thing the
    // two sales share.
    const TCamposSerial campos{T("S2"), T("(11)9999-7777"), T("C1234567")};
    {
        MessageScript script;
        script.Expect(T("Contrato Já Informado no Item: 1"), mtInformacao);
        SerialRules regras(*segundo, ambiente.fila(), ambiente.params());
        EXPECT_FALSE(regras.ValidaOperacao(campos));
        EXPECT_EQ(regras.Foco(), CampoSerial::Contrato);
    }
    // Cancelling the queued phone frees its contract: the same fields now pass, although the line
    // of group 001 still carries that number.
    primeiro.SetCancelado(true);
    MessageScript script;
    EXPECT_TRUE(SerialRules(*segundo, ambiente.fila(), ambiente.params()).ValidaOperacao(campos));
}

} // namespace

#undef T // the shorthand ends with this file, not with its unity batch
