// The small registers the sale and the closing consult on table files: salesmen, payment
// terms, agreements, card administrators, banks, the company, the credit bureau's services,
// cheques already taken and the cheque reader's layouts.
#include "data/exchange/uDmDBF.h"

#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/registros/classCartao.h"
#include "core/registros/classCheque.h"
#include "core/registros/classCondPag.h"
#include "core/registros/classConfLeitor.h"
#include "core/registros/classConvenio.h"
#include "core/registros/classEmpresa.h"
#include "core/registros/classServicosCDL.h"
#include "core/registros/classVendedor.h"
#include "data/exchange/ColunasDbf.h"
#include "data/exchange/TabelaAberta.h"

// The row of `valor` (zero-filled to `largura` when above 0) by the table's tag, current when
// found.
bool TDmDBF::LocalizaCodigo(const QString& tabela, const QString& tag, const QString& coluna, const QString& valor,
                            int largura)
{
    // Raises when the table is not open, so a false result always means that the row was not
    // found. The tag stays active afterwards, and the callers read the row from the table's own
    // cursor.
    TTabelaAberta& t = TabelaObrigatoria(tabela);
    t.AtivaTag(tag);
    dbf::CursorDbf& c = t.Cursor();
    // With width 4, "7" is searched as "0007"; with width 0 the text is searched as it came.
    const QString chave = largura > 0 ? Funcoes()->PreencheZeros(valor, largura) : valor;
    return c.Busca(c.ChaveDasColunas({{coluna, chave}}));
}

// Looks the salesman up by VendEnd1 and returns null, with a message, when there is none.
std::unique_ptr<TVendedor> TDmDBF::BuscaVendedor(const QString& codVendedor)
{
    TTabelaAberta& t = TabelaObrigatoria(QStringLiteral("VendEnd"));
    // Kept because LocalizaCodigo switches the tag, and VendEnd must return to the order it had
    // before the lookup.
    const QString tag = t.TagAtiva();
    std::unique_ptr<TVendedor> v;
    if (LocalizaCodigo(QStringLiteral("VendEnd"), QStringLiteral("VendEnd1"), QStringLiteral("CODVEND"), codVendedor,
                       5)) {
        v = std::make_unique<TVendedor>();
        v->SetCodVendedor(Texto(t.Cursor(), QStringLiteral("CODVEND")));
        v->SetNome(Texto(t.Cursor(), QStringLiteral("NOMEVEND")));
        v->SetComissao(Numero(t.Cursor(), QStringLiteral("COMISSAO")));
    }
    // The tag goes back before the message box opens, so the table is already in its earlier order
    // while the operator reads it.
    t.AtivaTag(tag);
    if (!v)
        MostraMensagem(QStringLiteral("Vendedor não Cadastrado!"), mtAlerta, mbOk);
    return v;
}

// Never returns null: for an unknown code the operator is told and the caller gets a term with
// nothing filled in, so a test of the pointer does not reveal the failure.
std::unique_ptr<TCondPag> TDmDBF::BuscaCondPag(const QString& codPrazo)
{
    auto cond = std::make_unique<TCondPag>();
    if (!LocalizaCodigo(QStringLiteral("CondPag"), QStringLiteral("CondPag1"), QStringLiteral("CODPRAZO"), codPrazo,
                        2)) {
        MostraMensagem(QStringLiteral("Prazo não Cadastrado!!!"), mtAlerta, mbOk);
        return cond;
    }
    TTabelaAberta& t = TabelaObrigatoria(QStringLiteral("CondPag"));
    const dbf::CursorDbf& c = t.Cursor();
    cond->SetCodigo(Texto(c, QStringLiteral("CODPRAZO")));
    cond->SetDescricao(Texto(c, QStringLiteral("DESCPRAZO")));
    // Table files hold seven instalments; the others stay 0.
    for (int n = 1; n <= 7; ++n) {
        const QString prazo = QStringLiteral("PRAZO%1").arg(n);
        const QString percentual = QStringLiteral("PERCENT%1").arg(n);
        // Either column of a pair may be absent from the table, and each is tested on its own; an
        // instalment without a column is left as the object was built.
        if (t.TemColuna(prazo))
            cond->SetDias(n, int(Numero(c, prazo)));
        if (t.TemColuna(percentual))
            cond->SetPercent(n, Numero(c, percentual));
    }
    return cond;
}

// An unknown agreement gives an object with nothing filled in, without a message and never null,
// so callers must look at its code rather than at the pointer.
std::unique_ptr<TConvenio> TDmDBF::BuscaConvenio(const QString& codConvenio)
{
    auto conv = std::make_unique<TConvenio>();
    if (!LocalizaCodigo(QStringLiteral("Conveni"), QStringLiteral("Conveni1"), QStringLiteral("CODCONV"), codConvenio,
                        4))
        return conv;
    const dbf::CursorDbf& c = TabelaObrigatoria(QStringLiteral("Conveni")).Cursor();
    conv->SetCodConvenio(Texto(c, QStringLiteral("CODCONV")));
    conv->SetNome(Texto(c, QStringLiteral("DESCRICAO")));
    conv->SetCodCliente(Texto(c, QStringLiteral("CODCLIENTE")));
    conv->SetDiaVencimento(int(Numero(c, QStringLiteral("DIAVENC"))));
    // No discount is read from Conveni; an agreement found here carries 0.
    conv->SetPercDesconto(0);
    return conv;
}

// Unlike the agreement lookup, this one returns null for an unknown administrator, and shows no
// message.
std::unique_ptr<TCartao> TDmDBF::BuscaCartao(const QString& codCartao)
{
    if (!LocalizaCodigo(QStringLiteral("CardAdm"), QStringLiteral("CardAdm1"), QStringLiteral("ADMINISTRA"), codCartao,
                        2))
        return nullptr;
    const dbf::CursorDbf& c = TabelaObrigatoria(QStringLiteral("CardAdm")).Cursor();
    auto cartao = std::make_unique<TCartao>();
    cartao->SetCodConvenio(Texto(c, QStringLiteral("ADMINISTRA")));
    cartao->SetNome(Texto(c, QStringLiteral("DESCRICAO")));
    cartao->SetCodCliente(Texto(c, QStringLiteral("CODCLIENTE")));
    cartao->SetDiaVencimento(0);
    // PERCENTUAL is the share that remains, and the object wants the discount: 97 in the table
    // becomes 3.
    cartao->SetPercDesconto(100 - Numero(c, QStringLiteral("PERCENTUAL")));
    // CardAdm.Bandeira names the TEF manager: the card window sends the request by the
    // card's Bandeira, as on the server, and the closing tells the manager by its TEF kind.
    const QString bandeira = Texto(c, QStringLiteral("BANDEIRA")).trimmed();
    // A blank Bandeira leaves both fields as the object was built, where converting it would have
    // set them to 0.
    if (!bandeira.isEmpty()) {
        cartao->SetTipoTef(bandeira.toInt());
        cartao->SetBandeira(bandeira.toInt());
    }
    const QString prazo = Texto(c, QStringLiteral("CODPRAZO")).trimmed();
    // A blank term is skipped because BuscaCondPag would tell the operator that it is not
    // registered. A filled but unknown one does show that message, and the card then holds an
    // empty term.
    if (!prazo.isEmpty())
        cartao->SetCondPag(BuscaCondPag(prazo));
    return cartao;
}

void TDmDBF::BuscaBanco(const QString& codBanco, QString& banco)
{
    // Cleared first, so an unknown bank leaves an empty name rather than the one from an earlier
    // call; no message is shown.
    banco.clear();
    if (LocalizaCodigo(QStringLiteral("Bancos"), QStringLiteral("Bancos1"), QStringLiteral("CODBANCO"), codBanco, 4))
        banco = Texto(TabelaObrigatoria(QStringLiteral("Bancos")).Cursor(), QStringLiteral("NOMEBANCO"));
}

// The company is the first row of Empresa, under the fixed code 00. With an empty table the caller
// still gets an object, holding that code alone.
std::unique_ptr<TEmpresa> TDmDBF::BuscaEmpresa()
{
    auto e = std::make_unique<TEmpresa>();
    e->SetCodEmpresa(QStringLiteral("00"));
    TTabelaAberta& t = TabelaObrigatoria(QStringLiteral("Empresa"));
    if (!t.Cursor().Primeiro())
        return e;
    const dbf::CursorDbf& c = t.Cursor();
    e->SetNomeEmpresa(Texto(c, QStringLiteral("EMPRESA")));
    e->SetCGC(Texto(c, QStringLiteral("CGC")));
    e->SetInscEst(Texto(c, QStringLiteral("INSCEST")));
    e->SetEndereco(Texto(c, QStringLiteral("EMPEND")));
    e->SetBairro(Texto(c, QStringLiteral("EMPBAIRRO")));
    e->SetCidade(Texto(c, QStringLiteral("EMPCIDADE")));
    e->SetEstado(Texto(c, QStringLiteral("EMPESTADO")));
    // The postal code is kept in CONTROLE4, a column whose name gives no hint of it.
    e->SetCep(Texto(c, QStringLiteral("CONTROLE4")));
    return e;
}

// Table files keep no register of cheque issuers.
void TDmDBF::BuscaCodigoEmitente(const QString& /*cpfCnpj*/, QString& codCliente)
{
    // Emptied so that the caller reads "not found" and not a code left in the variable.
    codCliente.clear();
}

std::unique_ptr<TColServicosCDL> TDmDBF::BuscaServicosCdl(bool somenteSelecionados)
{
    auto servicos = std::make_unique<TColServicosCDL>();
    TTabelaAberta& t = TabelaObrigatoria(QStringLiteral("ServCDL"));
    // No tag means record order, so the services come out in the order the table holds them.
    t.AtivaTag(QString());
    dbf::CursorDbf& c = t.Cursor();
    for (bool ok = c.Primeiro(); ok; ok = c.Proximo()) {
        const bool marcado = Texto(c, QStringLiteral("CHECKED")) == u"S";
        // Only rows whose CHECKED is exactly S count as selected; a blank one is left out here,
        // and is listed unmarked when all services are asked for.
        if (somenteSelecionados && !marcado)
            continue;
        auto s = std::make_unique<TServicosCDL>();
        s->SetCodigo(Texto(c, QStringLiteral("CODIGO")));
        s->SetDescricao(Texto(c, QStringLiteral("DESCRICAO")));
        s->SetMarcado(marcado);
        servicos->Add(std::move(s));
    }
    return servicos;
}

// True means the cheque is not in PreTerc yet and may be taken; false comes after the operator has
// been told that it is already there.
bool TDmDBF::VerificaChequeNaoInformado(TCheque& cheque)
{
    TTabelaAberta& t = TabelaObrigatoria(QStringLiteral("PreTerc"));
    t.AtivaTag(QStringLiteral("PreTerc1"));
    dbf::CursorDbf& c = t.Cursor();
    // The key needs all four columns, and the branch, account and cheque numbers carry their check
    // digit at the end: branch 1234 with digit 5 is searched as 12345. The same cheque number on
    // another account is therefore no duplicate.
    if (!c.Busca(c.ChaveDasColunas({{QStringLiteral("NOMBANCO"), cheque.GetBanco()},
                                    {QStringLiteral("CODAGEN"), cheque.GetAgencia() + cheque.GetDigAgencia()},
                                    {QStringLiteral("CONTA"), cheque.GetConta() + cheque.GetDigConta()},
                                    {QStringLiteral("NUMCHEQUE"), cheque.GetNumCheque() + cheque.GetDigCheque()}})))
        return true;
    MostraMensagem(QStringLiteral("Cheque já informado no Sistema!"), mtAlerta, mbOk);
    return false;
}

void TDmDBF::BuscaConfLeitor(const QString& codBanco, TConfLeitor& leiaute)
{
    // The three fields are emptied before the search, so a bank without a layout gives a blank one
    // instead of the values of the bank asked for before.
    leiaute.SetBanco(QString());
    leiaute.SetNumDigConta(QString());
    leiaute.SetInicioConta(QString());
    if (!LocalizaCodigo(QStringLiteral("CfgLeit"), QStringLiteral("CfgLeit1"), QStringLiteral("CODBANCO"), codBanco, 4))
        return;
    const dbf::CursorDbf& c = TabelaObrigatoria(QStringLiteral("CfgLeit")).Cursor();
    leiaute.SetBanco(Texto(c, QStringLiteral("CODBANCO")));
    leiaute.SetNumDigConta(Texto(c, QStringLiteral("NUMDIG")));
    leiaute.SetInicioConta(Texto(c, QStringLiteral("INICIO")));
}

// The bank code is written as the object holds it. BuscaConfLeitor searches with four digits, so
// the code must already be zero-filled, as 0033, to be found again. No check for an existing
// layout of the bank is made here.
void TDmDBF::InsereConfLeitor(TConfLeitor& leiaute)
{
    IncluiRegistro(TabelaObrigatoria(QStringLiteral("CfgLeit")),
                   {{QStringLiteral("CODBANCO"), leiaute.GetBanco()},
                    {QStringLiteral("NUMDIG"), double(leiaute.GetNumDigConta().trimmed().toInt())},
                    {QStringLiteral("INICIO"), double(leiaute.GetInicioConta().trimmed().toInt())}});
}

void TDmDBF::AtualizaConfLeitor(TConfLeitor& leiaute)
{
    // Width 0 searches the code exactly as InsereConfLeitor stores it. When the bank has no layout
    // nothing is written and the caller is not told.
    if (!LocalizaCodigo(QStringLiteral("CfgLeit"), QStringLiteral("CfgLeit1"), QStringLiteral("CODBANCO"),
                        leiaute.GetBanco(), 0))
        return;
    // AlteraRegistro works on the current record, so it relies on the search just made having left
    // the bank's row current. The bank code itself is not changed.
    AlteraRegistro(TabelaObrigatoria(QStringLiteral("CfgLeit")),
                   {{QStringLiteral("NUMDIG"), double(leiaute.GetNumDigConta().trimmed().toInt())},
                    {QStringLiteral("INICIO"), double(leiaute.GetInicioConta().trimmed().toInt())}});
}
