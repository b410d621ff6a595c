// Customers and operators on table files: lookups, the register of a new customer and the
// credit checks of the closing.
#include "data/exchange/uDmDBF.h"

#include "core/config/Contexto.h"
#include "core/config/FuncoesNumeros.h"
#include "core/config/Mensagem.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/interfaces/classZuvImp.h"
#include "core/registros/ClassCliente.h"
#include "core/registros/classOperador.h"
#include "data/dbf/Bloqueios.h"
#include "data/exchange/ColunasDbf.h"
#include "data/exchange/NaCamada.h"
#include "data/exchange/TabelaAberta.h"

#include <set>

namespace {

// A receivable counts as open by the first character of its status alone: 1, 3, 5 or 7. An empty
// status is not open, so such a row weighs neither on the overdue check nor on the credit sum.
bool SituacaoAberta(const QString& situacao)
{
    return situacao.startsWith(u'1') || situacao.startsWith(u'3') || situacao.startsWith(u'5')
           || situacao.startsWith(u'7');
}

// Puts the table back on the tag it had when the lookup started, whatever the lookup did.
class TagDeVolta {
public:
    // The tag is noted here, so the guard must be declared before the lookup activates another
    // one; declared later it would put back the wrong tag.
    explicit TagDeVolta(TTabelaAberta& t) : t_(t), tag_(t.TagAtiva()) {}
    ~TagDeVolta() { t_.AtivaTag(tag_); }
    TagDeVolta(const TagDeVolta&) = delete;
    TagDeVolta& operator=(const TagDeVolta&) = delete;

private:
    TTabelaAberta& t_;
    QString tag_;
};

} // namespace

namespace {

// Tells a person (F) from a company (J) by length once the punctuation is out: a formatted CPF
// leaves 11 characters and gives F, a formatted CNPJ leaves 14 and gives J. Spaces are not removed
// and count towards the length; an empty document gives F.
QString TipoPessoa(const QString& documento)
{
    QString numeros = documento;
    numeros.remove(u'-').remove(u'/').remove(u'.');
    return numeros.size() < 12 ? QStringLiteral("F") : QStringLiteral("J");
}

// The list is built at the first call and shared afterwards, so callers receive a reference that
// stays valid. It holds 27 codes: the 26 states and the Federal District.
const QStringList& EstadosAceitos()
{
    // Every state of the federation: a customer of the North is as real as any other.
    static const QStringList estados = {
        QStringLiteral("AC"), QStringLiteral("AL"), QStringLiteral("AM"), QStringLiteral("AP"), QStringLiteral("BA"),
        QStringLiteral("CE"), QStringLiteral("DF"), QStringLiteral("ES"), QStringLiteral("GO"), QStringLiteral("MA"),
        QStringLiteral("MG"), QStringLiteral("MS"), QStringLiteral("MT"), QStringLiteral("PA"), QStringLiteral("PB"),
        QStringLiteral("PE"), QStringLiteral("PI"), QStringLiteral("PR"), QStringLiteral("RJ"), QStringLiteral("RN"),
        QStringLiteral("RO"), QStringLiteral("RR"), QStringLiteral("RS"), QStringLiteral("SC"), QStringLiteral("SE"),
        QStringLiteral("SP"), QStringLiteral("TO")};
    return estados;
}

} // namespace

bool TDmDBF::VerificaEstado(const QString& estado)
{
    // The match is exact: "sp" or a code with a trailing space is refused.
    return EstadosAceitos().contains(estado);
}

// Fills the code with zeros to five digits (123 becomes 00123) and searches by Cliente1. On
// success the row stays current in Cliente's cursor, which is where the callers read it; the tag
// stays on Cliente1, so a caller that needs the earlier one must restore it itself.
bool TDmDBF::LocalizaCliente(const QString& codigo)
{
    TTabelaAberta& cliente = TabelaObrigatoria(QStringLiteral("Cliente"));
    cliente.AtivaTag(QStringLiteral("Cliente1"));
    dbf::CursorDbf& c = cliente.Cursor();
    return c.Busca(c.ChaveDasColunas({{QStringLiteral("CODCLIENTE"), Funcoes()->PreencheZeros(codigo, 5)}}));
}

// Returns null, after telling the operator why, for an unknown or an inactive customer. Otherwise
// it copies the row into a new object that the caller owns.
std::unique_ptr<TCliente> TDmDBF::BuscaCliente(const QString& codCliente)
{
    TTabelaAberta& cliente = TabelaObrigatoria(QStringLiteral("Cliente"));
    const dbf::CursorDbf& c = cliente.Cursor();
    // Must precede LocalizaCliente, which switches to Cliente1; the early returns below then
    // restore the tag too.
    const TagDeVolta volta(cliente);
    if (!LocalizaCliente(codCliente)) {
        MostraMensagem(QStringLiteral("Cliente não Cadastrado!"), mtAlerta, mbOk);
        return nullptr;
    }
    // Only an explicit N refuses the customer; a blank flag passes as active.
    if (Texto(c, "Ativado") == u"N") {
        MostraMensagem(QStringLiteral("Este Cliente não está ativo!"), mtAlerta, mbOk);
        return nullptr;
    }
    auto r = std::make_unique<TCliente>();
    r->SetCodCliente(Texto(c, "CodCliente"));
    r->SetNome(Texto(c, "Nome"));
    r->SetEndereco(Texto(c, "Endereco"));
    r->SetBairro(Texto(c, "Bairro"));
    r->SetCGCCPF(Texto(c, "CGCCPF"));
    r->SetInscEst(Texto(c, "InscEst"));
    r->SetCodCidade(Texto(c, "CodCidade"));
    r->SetEstado(Texto(c, "Estado"));
    r->SetPessoaFJ(Texto(c, "Pessoa_FJ"));
    r->SetCep(Texto(c, "Cep"));
    r->SetBloqueado(false);
    // The city name is optional: when Cidades was not opened or lacks the code, the customer is
    // still returned, just without it.
    if (TTabelaAberta* cidades = Tabela(QStringLiteral("Cidades"))) {
        cidades->AtivaTag(QStringLiteral("Cidades1"));
        dbf::CursorDbf& cc = cidades->Cursor();
        if (cc.Busca(cc.ChaveDasColunas({{QStringLiteral("CODCIDADE"), r->GetCodCidade()}})))
            r->SetDescCidade(Texto(cc, "Cidade"));
    }
    return r;
}

// Called with Cliente's header held, so no other till appends between the look and the post.
QString TDmDBF::ProximoCodigoCliente()
{
    TTabelaAberta& cliente = TabelaObrigatoria(QStringLiteral("Cliente"));
    cliente.AtivaTag(QStringLiteral("Cliente1"));
    dbf::CursorDbf& c = cliente.Cursor();
    // The last row is the cash customer 99999; the one before it holds the highest code.
    int proximo = 1;
    // With fewer than two rows there is no row before the last, and the choice starts from 1. If
    // the row before 99999 holds 00412, the candidate is 413.
    if (c.Ultimo() && c.Anterior())
        proximo = Texto(c, "CodCliente").toInt() + 1;
    // The search moves the cursor, so nothing after this call may count on the row read above.
    const auto livre = [&](int codigo) {
        return !c.Busca(c.ChaveDasColunas({{QStringLiteral("CODCLIENTE"), Funcoes()->FormataNumeroZeros(codigo, 5)}}));
    };
    // The candidate is checked against the index because the last row may not be 99999: with 00010
    // and 00011 as the last two rows the candidate is 11, already taken. Code 99999 is never
    // handed out.
    if (proximo < 99999 && livre(proximo))
        return Funcoes()->FormataNumeroZeros(proximo, 5);
    // The slow path reads the whole table once and then takes the lowest gap: with 1, 2 and 4 in
    // use, the new code is 00003. It is reached when the quick candidate is taken or has run up to
    // 99999.
    std::set<int> usados;
    for (bool ok = c.Primeiro(); ok; ok = c.Proximo())
        usados.insert(Texto(c, "CodCliente").toInt());
    for (int codigo = 1; codigo < 99999; ++codigo) {
        if (!usados.count(codigo))
            return Funcoes()->FormataNumeroZeros(codigo, 5);
    }
    // Reached only when every code from 1 to 99998 is in use; raising here leaves the table
    // without a new row.
    throw ErroBancoDados(QStringLiteral("Não há código livre para um novo cliente."));
}

void TDmDBF::CadastraCliente(TCliente& cliente)
{
    TTabelaAberta& tabela = TabelaObrigatoria(QStringLiteral("Cliente"));
    dbf::TabelaDbf& t = tabela.Tabela();
    // The header lock spans the choice of the code and the append: two tills registering at
    // once would otherwise take the same code.
    NaCamada([&] {
        dbf::Bloqueia(t.fd(), dbf::deslocamentos::Cabecalho, 1, dbf::EsperaBloqueio{},
                      dbf::MensagemBloqueio(0, tabela.Nome()), t.caminho());
    });
    // Guards the range just locked until the function ends, so the append below is still covered,
    // and so is an exception from the choice of the code.
    const dbf::TravaBloqueio trava(t.fd(), dbf::deslocamentos::Cabecalho, 1);
    const QString codigo = ProximoCodigoCliente();
    // The caller's object receives the code before the append, so it already carries the new code
    // if the append raises.
    cliente.SetCodCliente(codigo);
    // The one address given also fills the billing and delivery columns. PESSOA_FJ is worked out
    // from the document, not taken from the object, and ATIVADO is written as S so that the row is
    // plainly active for BuscaCliente.
    IncluiRegistro(tabela, {{QStringLiteral("CODCLIENTE"), codigo},
                            {QStringLiteral("NOME"), cliente.GetNome()},
                            {QStringLiteral("ENDERECO"), cliente.GetEndereco()},
                            {QStringLiteral("BAIRRO"), cliente.GetBairro()},
                            {QStringLiteral("ESTADO"), cliente.GetEstado()},
                            {QStringLiteral("CODCIDADE"), cliente.GetCodCidade()},
                            {QStringLiteral("CIDADE"), cliente.GetDescCidade()},
                            {QStringLiteral("PESSOA_FJ"), TipoPessoa(cliente.GetCGCCPF())},
                            {QStringLiteral("CGCCPF"), cliente.GetCGCCPF()},
                            {QStringLiteral("INSCEST"), cliente.GetInscEst()},
                            {QStringLiteral("ATIVADO"), QStringLiteral("S")},
                            {QStringLiteral("ENDCOB"), cliente.GetEndereco()},
                            {QStringLiteral("BAIRROCOB"), cliente.GetBairro()},
                            {QStringLiteral("CIDADECOB"), cliente.GetDescCidade()},
                            {QStringLiteral("ESTADOCOB"), cliente.GetEstado()},
                            {QStringLiteral("ENDENT"), cliente.GetEndereco()},
                            {QStringLiteral("BAIRROENT"), cliente.GetBairro()},
                            {QStringLiteral("CIDADEENT"), cliente.GetDescCidade()},
                            {QStringLiteral("ESTADOENT"), cliente.GetEstado()},
                            {QStringLiteral("CEP"), cliente.GetCep()},
                            {QStringLiteral("CEPCOB"), cliente.GetCep()},
                            {QStringLiteral("DATANASC"), cliente.GetDataNascimento()}});
}

// True means the document is already registered, and the operator has been shown the code that
// holds it. The text is searched as received, with no punctuation removed, so it must be in the
// form the table stores. Cliente is left on the Cliente3 tag.
bool TDmDBF::VerificaClienteDuplicado(const QString& cpfCnpj)
{
    TTabelaAberta& cliente = TabelaObrigatoria(QStringLiteral("Cliente"));
    cliente.AtivaTag(QStringLiteral("Cliente3"));
    dbf::CursorDbf& c = cliente.Cursor();
    if (!c.Busca(c.ChaveDasColunas({{QStringLiteral("CGCCPF"), cpfCnpj}})))
        return false;
    MostraMensagem(QStringLiteral("Cliente já cadastrado !\rCódigo do cliente: ") + Texto(c, "CodCliente"), mtAlerta,
                   mbOk);
    return true;
}

namespace {

// Each receivable of the customer, in DocuRec1's order, while `cada` answers true.
template <typename F> void DocumentosCliente(TTabelaAberta& docuRec, const QString& codCliente, F&& cada)
{
    docuRec.AtivaTag(QStringLiteral("DocuRec1"));
    dbf::CursorDbf& c = docuRec.Cursor();
    const QByteArray chave = c.ChaveDasColunas({{QStringLiteral("CODCLIE"), codCliente}});
    // The key covers only the customer's code, so the search lands on the first matching entry and
    // the prefix test ends the walk at the next customer's entries. The test on ok comes first
    // because there is no current key once the rows run out.
    for (bool ok = c.Busca(chave); ok && c.ChaveAtual().startsWith(chave); ok = c.Proximo()) {
        if (!cada(c))
            return;
    }
}

} // namespace

// True when no open receivable is past its due date plus the grace days. The ClienteAv customer
// passes without a look at DocuRec.
bool TDmDBF::VerificaClienteSemAtraso(const QString& codCliente)
{
    const TParamsEcf& p = *ParamsEcf();
    if (codCliente == p.ClienteAv())
        return true;
    // Days are counted from the printer's movement date, not the computer's clock. With a movement
    // on the 20th and a Carencia of 5 the limit is the 15th: a document due on the 15th still
    // passes, one due on the 14th does not.
    const QDate limite = ImpressoraFiscal()->DataMovimento().addDays(-p.ParamEcf.Carencia);
    bool semAtraso = true;
    DocumentosCliente(TabelaObrigatoria(QStringLiteral("DocuRec")), codCliente, [&](const dbf::CursorDbf& c) {
        // An extension moves the due date: due on the 10th with PRORROGA 7 counts as due on the
        // 17th.
        const QDate vencimento =
            c.Valor(QStringLiteral("DT_VENC")).toDate().addDays(c.Valor(QStringLiteral("PRORROGA")).toInt());
        if (SituacaoAberta(Texto(c, "Situacao")) && vencimento < limite)
            semAtraso = false;
        // Returning false ends the walk at the first overdue document, since one is enough.
        return semAtraso;
    });
    return semAtraso;
}

double TDmDBF::SomaDocumentosAbertos(const QString& codCliente)
{
    if (codCliente == ParamsEcf()->ClienteAv())
        return 0;
    // The sum is kept in whole cents so that many small amounts add up without binary rounding
    // drift.
    qint64 centavos = 0;
    DocumentosCliente(TabelaObrigatoria(QStringLiteral("DocuRec")), codCliente, [&](const dbf::CursorDbf& c) {
        // What is still owed is the amount less payments and discounts: 100.00 with 30.00 paid and
        // 5.00 discounted adds 6500 cents.
        if (SituacaoAberta(Texto(c, "Situacao")))
            centavos += EmCentavos(c.Valor(QStringLiteral("VALOR")).toDouble())
                        - EmCentavos(c.Valor(QStringLiteral("VALORPAGO")).toDouble())
                        - EmCentavos(c.Valor(QStringLiteral("VALORDESC")).toDouble());
        return true;
    });
    return double(centavos) / 100;
}

// Passes when the customer is unknown or has no positive limit: a LIMCRED of zero means unlimited
// credit, not none.
bool TDmDBF::VerificaLimiteCredito(const QString& codCliente, double valor)
{
    if (!LocalizaCliente(codCliente))
        return true;
    const dbf::CursorDbf& c = TabelaObrigatoria(QStringLiteral("Cliente")).Cursor();
    const double limite = c.Valor(QStringLiteral("LIMCRED")).toDouble();
    if (EmCentavos(limite) <= 0)
        return true;
    // The code is taken from the row, zero-filled, because the walk over DocuRec matches it as a
    // key prefix and the caller may have passed a shorter form.
    const QString codigo = Texto(c, "CodCliente");
    const QString nome = Texto(c, "Nome");
    // A limit of 500.00 with 320.50 open leaves 179.50: a sale of 179.50 passes and one of 179.51
    // is refused. The result is negative when the open documents already exceed the limit.
    const double disponivel = double(EmCentavos(limite) - EmCentavos(SomaDocumentosAbertos(codigo))) / 100;
    if (EmCentavos(valor) <= EmCentavos(disponivel))
        return true;
    MostraMensagem(QStringLiteral("O valor deste documento ultrapassou o limite de crédito do cliente\r\"") + codigo
                       + QStringLiteral(" - ") + nome + QStringLiteral("\".\rSeu limite total é de R$ ")
                       + FormataMascaraBr(QStringLiteral("0.00"), limite)
                       + QStringLiteral("\rSeu limite disponivel é de R$ ")
                       + FormataMascaraBr(QStringLiteral("0.00"), disponivel),
                   mtAlerta, mbOk);
    return false;
}

// Returns null without a message for an unknown operator. For a known one it also sets the branch
// of the session in Execucao, so a call is more than a lookup.
std::unique_ptr<TOperador> TDmDBF::BuscaOperador(const QString& codOperador)
{
    TTabelaAberta& cdUsEcf = TabelaObrigatoria(QStringLiteral("CdUsEcf"));
    cdUsEcf.AtivaTag(QStringLiteral("CdUsEcf1"));
    dbf::CursorDbf& c = cdUsEcf.Cursor();
    if (!c.Busca(c.ChaveDasColunas({{QStringLiteral("USUARIO"), Funcoes()->PreencheZeros(codOperador, 3)}})))
        return nullptr;
    auto op = std::make_unique<TOperador>();
    op->SetCodigo(Texto(c, "Usuario"));
    op->SetNome(Texto(c, "Nome"));
    op->SetNomeUsuario(Texto(c, "Nome"));
    op->SetSenha(Texto(c, "SenhaWin"), *Funcoes());
    // One right covers both cash movements on table files.
    op->SetSangria(Sim(c, "Sangria"));
    op->SetSuprimento(Sim(c, "Sangria"));
    op->SetCancelaItem(Sim(c, "CancelItem"));
    op->SetCancelaVenda(Sim(c, "CancelVend"));
    op->SetCancelaCupomAtual(Sim(c, "CancAtual"));
    op->SetLeituraX(Sim(c, "LeituraX"));
    op->SetReducaoZ(Sim(c, "LeituraZ"));
    op->SetLeituraMF(Sim(c, "LeituraMem"));
    op->SetAbreGaveta(Sim(c, "AberturGav"));
    // These three have no column read here, so each operator gets the same fixed values.
    op->SetBaixaReceber(false);
    op->SetNivelHistorico(0);
    op->SetCodVendedor(QString());

    TParamsEcf& p = *ParamsEcf();
    QString filial;
    if (TTabelaAberta* cadUsua = Tabela(QStringLiteral("CadUsua"))) {
        cadUsua->AtivaTag(QStringLiteral("CadUsua1"));
        dbf::CursorDbf& u = cadUsua->Cursor();
        // CadUsua is matched by the operator's name, not by the code, so the names in the two
        // tables must agree for the salesman and the branch to be found.
        if (u.Busca(u.ChaveDasColunas({{QStringLiteral("NOME"), op->GetNomeUsuario()}}))) {
            if (p.ParamEcf.VendedorOperador)
                op->SetCodVendedor(Texto(u, "CodVend"));
            // The switch is the presence of the FilialUsua column in Paramet; its content is not
            // read, and the branch itself comes from CadUsua.
            if (ExisteColuna(QStringLiteral("Paramet"), QStringLiteral("FilialUsua")))
                filial = Texto(u, "CodFilial");
        }
    }
    // Without a branch of the user's own, the first two characters of Outras1 in Paramet's first
    // row serve.
    if (filial.isEmpty()) {
        TTabelaAberta& paramet = TabelaObrigatoria(QStringLiteral("Paramet"));
        if (paramet.Cursor().Primeiro())
            filial = Texto(paramet.Cursor(), "Outras1").left(2);
    }
    // Overwritten at each successful lookup, even with an empty text when neither source gave a
    // branch.
    p.Execucao.FilialUsuario = filial;
    return op;
}
