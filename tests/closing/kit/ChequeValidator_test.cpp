// The cheque rules without the dialog: each refusal with its text, kind and field; the
// warnings that let the cheque through; the releases the settings ask for.
#include "closing/kit/ChequeValidator.h"
#include "core/config/Contexto.h"
#include "core/config/classParamEcf.h"
#include "core/controle/Dialogos.h"
#include "core/interfaces/classZuvImp.h"
#include "core/registros/ClassCliente.h"
#include "core/registros/classFormaPagto.h"
#include "harness/MessageScript.h"
#include "harness/SaleEnvironment.h"

#include <gtest/gtest.h>

namespace {

// The eleven digits of the "529.982.247-25" that Cheque() carries, without the punctuation. The
// tests key the fake database by this form, so a lookup for such a cheque matches only when the
// rules strip the document first.
const QString kCpfValido = QStringLiteral("52998224725");
// The valid number with its two check digits changed from 25 to 00, so only the check-digit
// calculation can tell them apart.
const QString kCpfInvalido = QStringLiteral("52998224700");

// Answers the validator's three database questions from containers that a test fills. Left empty
// they mean no restriction and no known issuer, so a test adds only what its own rule needs.
class BancoCheques : public FakeDatabase {
public:
    QSet<QString> devolvidos;         // documents with returned cheques
    QSet<QString> atrasados;          // documents with overdue receivables
    QMap<QString, QString> emitentes; // document → customer code

    // True means the document is clear, the reverse of being in the set.
    bool VerificaSemChequeDevolvido(const QString& cpfCnpj) override { return !devolvidos.contains(cpfCnpj); }
    bool VerificaSacadoSemAtraso(const QString& cpfCnpj) override { return !atrasados.contains(cpfCnpj); }
    // An unknown document overwrites codCliente with an empty string, because QMap::value returns
    // a default QString for a missing key. The caller tells "nobody" from a customer by that
    // emptiness.
    void BuscaCodigoEmitente(const QString& cpfCnpj, QString& codCliente) override
    {
        codCliente = emitentes.value(cpfCnpj);
    }
};

// GoogleTest builds a new fixture for each test, so parameters and database rows set in one test
// do not carry over through it to the next.
class Validador : public ::testing::Test {
protected:
    // Installs the fake database and turns off both customer restrictions, "N" for returned
    // cheques and "0" for overdue receivables. A test of another rule is then not refused by these
    // two.
    Validador()
    {
        auto banco = std::make_unique<BancoCheques>();
        // The plain pointer has to be taken before the move, which leaves the unique_ptr empty.
        banco_ = banco.get();
        Contexto().InstalaDmPdvFisc(std::move(banco));
        params().ParamEcf.ClienteChequeDevolvido = QStringLiteral("N");
        params().ParaFat.ClienteAtrasoNF = QStringLiteral("0");
    }

    // Tests assign straight to these parameters, often once per table row, and the next call on
    // regras has to follow the new value.
    TParamsEcf& params() const { return ambiente.params(); }
    BancoCheques& banco() const { return *banco_; }

    // A complete cash cheque of that value.
    static DadosCheque Cheque(qint64 valor, const QString& entrada = QStringLiteral("10/03/2026"))
    {
        DadosCheque d;
        d.dtEmissao = QStringLiteral("10/03/2026");
        // The default deposit date equals the issue date, which makes the cheque a cash one. A
        // later date makes it post-dated.
        d.dtEntrada = entrada;
        d.nomeCliente = QStringLiteral("JOSE DA SILVA");
        d.pessoa = QStringLiteral("F");
        d.cnpjCpf = QStringLiteral("529.982.247-25");
        d.codBanco = QStringLiteral("0001");
        d.nomeBanco = QStringLiteral("BANCO DO BRASIL");
        d.agencia = QStringLiteral("1234");
        d.conta = QStringLiteral("99887");
        d.numero = QStringLiteral("000123");
        // In cents: 15000 is 150,00.
        d.valor = valor;
        return d;
    }

    // Declared before regras, so it is constructed first and destroyed last. Both exist before the
    // constructor body installs the database.
    SaleEnvironment ambiente;
    ChequeValidator regras;

private:
    // Not owned: the unique_ptr moved into Contexto() holds the object, and this pointer only lets
    // tests fill it.
    BancoCheques* banco_ = nullptr;
};

// ASSERT_TRUE needs a function returning void and leaves only this helper when it fails. That
// keeps the lines below from reading an empty result, while the calling test goes on to its next
// case.
void EsperaRecusa(const ResultadoCheque& r, const QString& texto, int tipo, CampoCheque campo, bool limpa = false)
{
    ASSERT_TRUE(r.has_value()) << "expected: " << texto.toStdString();
    EXPECT_EQ(r->texto, texto);
    EXPECT_EQ(r->tipo, tipo);
    EXPECT_EQ(r->campo, campo);
    // Checked even when the caller omits limpa, so a refusal that unexpectedly clears the field
    // also fails.
    EXPECT_EQ(r->limpaCampo, limpa);
}

TEST_F(Validador, PrazoPelasDuasDatas)
{
    EXPECT_EQ(ChequeValidator::Prazo(QStringLiteral("10/03/2026"), QStringLiteral("10/03/2026")),
              QStringLiteral("À Vista."));
    // March has 31 days: 21 days to the end of the month plus 9 in April make 30.
    EXPECT_EQ(ChequeValidator::Prazo(QStringLiteral("10/03/2026"), QStringLiteral("09/04/2026")),
              QStringLiteral("30 Dias."));
    EXPECT_EQ(ChequeValidator::Prazo(QStringLiteral("10/03/2026"), QStringLiteral("09/03/2026")), QString())
        << "a deposit before the issue keeps the text";
    // A blank date mask counts as no deposit date, hence as cash.
    EXPECT_EQ(ChequeValidator::Prazo(QStringLiteral("10/03/2026"), QStringLiteral("  /  /    ")),
              QStringLiteral("À Vista."));
}

// Only "S" turns an invalid number into a refusal; "N" and an empty setting show the same text and
// let the cheque through.
TEST_F(Validador, DocumentoPorBloqCgcInvCli)
{
    struct Caso {
        const char* nome;
        const char* bloqueia;
        QString documento;
        const char* recusa; // empty: passes
        const char* aviso;  // shown, not refusing
        // Only the invalid number is cleared. A blank document is refused too, but there is
        // nothing to wipe.
        bool limpa;
    } casos[] = {
        {"invalido bloqueado", "S", kCpfInvalido, "CPF Inválido!", "", true},
        {"invalido so avisa", "N", kCpfInvalido, "", "CPF Inválido!", false},
        {"invalido com outro valor", "", kCpfInvalido, "", "CPF Inválido!", false},
        {"vazio bloqueado", "S", QString(), "CNPJ/CPF não pode ficar em branco !", "", false},
        {"valido", "S", kCpfValido, "", "", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        params().ParaCad.BloqCgcInvCli = QString::fromLatin1(c.bloqueia);
        // Created anew for each row, so a message expected by one case cannot serve another.
        MessageScript script;
        // Tests the first character: an empty literal means that no warning is scripted.
        if (*c.aviso)
            script.Expect(QString::fromUtf8(c.aviso), mtInformacao);
        DadosCheque d = Cheque(100);
        d.cnpjCpf = c.documento;
        const ResultadoCheque r = regras.Documento(d);
        if (*c.recusa)
            EsperaRecusa(r, QString::fromUtf8(c.recusa), mtInformacao, CampoCheque::CnpjCpf, c.limpa);
        else
            EXPECT_FALSE(r.has_value());
    }
}

TEST_F(Validador, DocumentoAcertaOTipoEPreencheOEmitente)
{
    // Two steps lead to the issuer: the document gives the code here, and the code gives the
    // record inserted below. Both must be present for the fields to be filled.
    banco().emitentes.insert(kCpfValido, QStringLiteral("00000077"));
    banco().clientes.insert(QStringLiteral("00000077"), [](TCliente& c) {
        c.SetCodCliente(QStringLiteral("00000077"));
        c.SetNome(QStringLiteral("MARIA EMITENTE"));
        c.SetPessoaFJ(QStringLiteral("F"));
        c.SetFone(QStringLiteral("(11) 5555-1234"));
    });
    DadosCheque d = Cheque(100);
    d.pessoa = QStringLiteral("J");
    // Emptied so that the name checked below can come only from the customer record.
    d.nomeCliente.clear();
    EXPECT_FALSE(regras.Documento(d).has_value());
    EXPECT_EQ(d.codCliente, QStringLiteral("00000077"));
    EXPECT_EQ(d.nomeCliente, QStringLiteral("MARIA EMITENTE"));
    EXPECT_EQ(d.pessoa, QStringLiteral("F")) << "11 digits are a person";
    EXPECT_EQ(d.fone, QStringLiteral("(11) 5555-1234"));
}

// A document nobody holds never looks up the empty code, which the register would complete
// to the casual customer.
TEST_F(Validador, EmitenteDesconhecidoDeixaOsCampos)
{
    // A decoy under the casual customer's code. The document has no entry in emitentes, so a
    // search with the resulting empty code would bring in this name and CPF.
    banco().clientes.insert(QStringLiteral("00000000"), [](TCliente& c) {
        c.SetCodCliente(QStringLiteral("00000000"));
        c.SetNome(QStringLiteral("CONSUMIDOR"));
        c.SetCGCCPF(QStringLiteral("11111111111"));
    });
    DadosCheque d = Cheque(100);
    d.nomeCliente = QStringLiteral("DIGITADO");
    EXPECT_FALSE(regras.Documento(d).has_value());
    EXPECT_EQ(d.codCliente, QString());
    EXPECT_EQ(d.nomeCliente, QStringLiteral("DIGITADO"));
    // The document stays as typed, punctuation included; the stripped form serves the lookup and
    // is not written back.
    EXPECT_EQ(d.cnpjCpf, QStringLiteral("529.982.247-25"));
}

// A blank type is refused without clearing the field, an unknown letter is refused and cleared.
TEST_F(Validador, PessoaVaziaOuInvalida)
{
    EsperaRecusa(regras.Pessoa(QString()), QStringLiteral("O tipo de pessoa não pode ficar em branco !"), mtInformacao,
                 CampoCheque::Pessoa);
    EsperaRecusa(regras.Pessoa(QStringLiteral("X")), QStringLiteral("Tipo de pessoa inválido !"), mtInformacao,
                 CampoCheque::Pessoa, true);
    EXPECT_FALSE(regras.Pessoa(QStringLiteral("J")).has_value());
}

// PermiteTrocoCheque on a remaining 100,00 and a cheque of 150,00.
TEST_F(Validador, TrocoPorPermiteTrocoCheque)
{
    struct Caso {
        const char* nome;
        // "T" allows change from any cheque here, "S" only from a cash one and "N" from none.
        // Another value refuses even the cash cheque, with the text for post-dated ones.
        const char* permite;
        const char* entrada;
        const char* recusa;
    } casos[] = {
        {"T a vista", "T", "10/03/2026", ""},
        {"T pre-datado", "T", "10/04/2026", ""},
        {"S a vista", "S", "10/03/2026", ""},
        {"S pre-datado", "S", "10/04/2026", "Não é permitido gerar troco com Cheque pré-datado."},
        {"N", "N", "10/03/2026", "Não é permitido gerar troco com Cheque."},
        {"outro valor", "X", "10/03/2026", "Não é permitido gerar troco com Cheque pré-datado."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        params().ParamEcf.PermiteTrocoCheque = QString::fromLatin1(c.permite);
        // The braces hold the amount still to pay, whether an existing cheque is being altered,
        // and its former value. Here 15000 against 10000 leaves 50,00 of change to be judged.
        const ResultadoCheque r = regras.Valor(Cheque(15000, QString::fromLatin1(c.entrada)), {10000, false, 0});
        if (*c.recusa)
            EsperaRecusa(r, QString::fromUtf8(c.recusa), mtAlerta, CampoCheque::Valor);
        else
            EXPECT_FALSE(r.has_value());
    }
}

TEST_F(Validador, ValorZeroEAlteracaoPelaDiferenca)
{
    // With "N" any excess is refused, so each pass below proves that no change was found.
    params().ParamEcf.PermiteTrocoCheque = QStringLiteral("N");
    EsperaRecusa(regras.Valor(Cheque(0), {10000, false, 0}),
                 QStringLiteral("O valor do cheque tem que ser maior que 0(Zero)!"), mtAlerta, CampoCheque::Valor);
    // When altering, the difference from the former value counts, not the whole cheque: 10000 -
    // 15000 is -50,00.
    EXPECT_FALSE(regras.Valor(Cheque(10000), {0, true, 15000}).has_value()) << "lowering never gives change";
    EXPECT_TRUE(regras.Valor(Cheque(20000), {0, true, 15000}).has_value()) << "raising by 50,00 with nothing left";
    // The rise of 50,00 equals the 50,00 remaining, and an exact match gives no change.
    EXPECT_FALSE(regras.Valor(Cheque(20000), {5000, true, 15000}).has_value());
}

TEST_F(Validador, CamposObrigatoriosNaOrdem)
{
    struct Caso {
        // A pointer to member lets one loop empty, test and fill a different field for each row.
        QString DadosCheque::*campo;
        const char* texto;
        CampoCheque alvo;
    } casos[] = {
        {&DadosCheque::codBanco, "O Código do Banco não pode ficar em Branco!", CampoCheque::CodBanco},
        {&DadosCheque::agencia, "O Codigo da Agencia não pode ficar em Branco!", CampoCheque::Agencia},
        {&DadosCheque::conta, "O Campo Conta não pode ficar em Branco!", CampoCheque::Conta},
        {&DadosCheque::nomeBanco, "O Nome do Banco não pode ficar em Branco!", CampoCheque::NomeBanco},
        {&DadosCheque::numero, "O Número do Cheque não pode ficar em Branco!", CampoCheque::Numero},
    };
    // All five fields start blank, so the rows must stand in the order in which Confere checks
    // them.
    DadosCheque d = Cheque(100);
    for (const Caso& c : casos)
        (d.*c.campo).clear();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        EsperaRecusa(regras.Confere(d, {10000, false, 0}), QString::fromUtf8(c.texto), mtAlerta, c.alvo);
        // Filling the field just refused makes the next call stop at the next row. Any non-blank
        // text will do.
        d.*c.campo = QStringLiteral("1");
    }
    EXPECT_FALSE(regras.Confere(d, {10000, false, 0}).has_value());
}

TEST_F(Validador, ChequesDevolvidos)
{
    const QString texto = QStringLiteral("O CNPJ/CPF informado consta(m) cheque(s) devolvido(s)!");
    banco().devolvidos.insert(kCpfValido);
    struct Caso {
        const char* nome;
        const char* regra;
        // Tells two kinds of refusal apart: with "P" the text comes back in the result, with "S"
        // it is shown first and the release is then asked once.
        int liberacoes; // -1: never asked
        bool liberada;
        bool recusa;
    } casos[] = {
        {"P recusa", "P", -1, false, true},
        {"S liberada", "S", 1, true, false},
        {"S sem liberacao", "S", 1, false, true},
        {"N nao verifica", "N", -1, false, false},
        {"outro valor nao recusa", "X", -1, false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        params().ParamEcf.ClienteChequeDevolvido = QString::fromLatin1(c.regra);
        int pedidas = 0;
        // Stands in for the release password dialog, counting the requests and giving the row's
        // answer.
        TRegistroDialogo liberacao(Dialogos::ConfereSenhaLiberacao, [&] {
            ++pedidas;
            return c.liberada;
        });
        MessageScript script;
        if (c.liberacoes > 0)
            script.Expect(texto, mtInformacao);
        const ResultadoCheque r = regras.Restricoes(Cheque(100));
        EXPECT_EQ(r.has_value(), c.recusa);
        // The text is compared only where no release was asked; in the other refusal the scripted
        // message has already carried it.
        if (r && c.liberacoes < 0)
            EsperaRecusa(r, texto, mtInformacao, CampoCheque::CnpjCpf);
        // qMax turns the -1 of "never asked" into the expected count of zero.
        EXPECT_EQ(pedidas, qMax(0, c.liberacoes));
    }
}

TEST_F(Validador, SacadoEmAtraso)
{
    // The name comes from the cheque itself, as Cheque() fills it.
    const QString debito = QStringLiteral("O Cliente JOSE DA SILVA está em Débito!");
    // The returned-cheque rule stays at "N" from the fixture, so the outcomes below come from the
    // overdue rule alone.
    banco().atrasados.insert(kCpfValido);
    struct Caso {
        const char* nome;
        // "0" ignores the debt, "1" refuses, "2" only alerts, and "3" alerts and then depends on
        // the release.
        const char* regra;
        QString aviso; // alert shown before the outcome
        bool liberada;
        bool recusa;
    } casos[] = {
        {"0 nao verifica", "0", QString(), false, false},
        {"2 avisa", "2", debito, false, false},
        {"3 liberada", "3", debito + QStringLiteral("\rInforme a senha para liberação."), true, false},
        {"3 sem liberacao", "3", debito + QStringLiteral("\rInforme a senha para liberação."), false, true},
        {"1 recusa", "1", QString(), false, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        params().ParaFat.ClienteAtrasoNF = QString::fromLatin1(c.regra);
        TRegistroDialogo liberacao(Dialogos::ConfereSenhaLiberacao, [&] { return c.liberada; });
        MessageScript script;
        if (!c.aviso.isEmpty())
            script.Expect(c.aviso, mtAlerta);
        const ResultadoCheque r = regras.Restricoes(Cheque(100));
        EXPECT_EQ(r.has_value(), c.recusa);
    }
    // Rule "1" shows no alert, so its text exists only in the result and is checked here, outside
    // the table.
    params().ParaFat.ClienteAtrasoNF = QStringLiteral("1");
    EsperaRecusa(regras.Restricoes(Cheque(100)),
                 debito + QStringLiteral("\rNão será possível gerar Receber para o Cliente."), mtInformacao,
                 CampoCheque::CnpjCpf);
}

TEST_F(Validador, FormaPagtoSoAVista)
{
    TFormaPagto forma;
    forma.SetDescricao(QStringLiteral("30 DIAS"));
    forma.SetChequeSomenteAVista(true);
    EXPECT_FALSE(regras.FormaPagto(Cheque(100), &forma).has_value());
    // One day after the issue is enough to stop being cash; the refusal also clears the deposit
    // date.
    EsperaRecusa(regras.FormaPagto(Cheque(100, QStringLiteral("11/03/2026")), &forma),
                 QStringLiteral("A Forma de Pagamento 30 DIAS só permite cheque à vista."), mtInformacao,
                 CampoCheque::DtEntrada, true);
    // The same post-dated cheque passes once the flag is off, so the flag alone caused the
    // refusal.
    forma.SetChequeSomenteAVista(false);
    EXPECT_FALSE(regras.FormaPagto(Cheque(100, QStringLiteral("11/03/2026")), &forma).has_value());
}

} // namespace
