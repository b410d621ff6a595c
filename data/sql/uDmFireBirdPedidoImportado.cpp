// The marks that the finalisation leaves on an imported quote and order, and, when the
// till has the stock priority, the imported order's own documents removed so that the
// coupon's take their place.
#include "data/sql/uDmFireBird.h"

#include "core/config/Contexto.h"
#include "core/config/FuncoesNumeros.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/interfaces/ClassFarmaciaPopular.h"
#include "core/interfaces/classZuvImp.h"
#include "core/registros/classEncerramento.h"
#include "core/registros/classProduto.h"
#include "data/sql/kit/Finalizacao.h"
#include "data/sql/kit/ModuloComum.h"

namespace {

// Turns a missing quote and a quote with a blank code into the same null, so callers need one
// test. A code of spaces counts as blank.
const TOrcamento* OrcamentoImportado(const TEncerramento& enc)
{
    const TOrcamento* orc = enc.GetOrcamento();
    return orc && !orc->GetCodigo().trimmed().isEmpty() ? orc : nullptr;
}

// The same rule for the order: an object with a blank code means that nothing was imported.
const TPedido* PedidoImportado(const TEncerramento& enc)
{
    const TPedido* ped = enc.GetPedido();
    return ped && !ped->GetCodigo().trimmed().isEmpty() ? ped : nullptr;
}

// Raises unless exactly one row of the quote was marked: an unmarked quote stays
// importable and could be sold twice. A quote read from a DAV file is marked when the back
// office's quotes hold it, and needs no row there: the file itself is consumed by the sale.
void ExigeOrcamentoMarcado(int linhas, const TOrcamento& orc)
{
    // One row passes, none passes only for a quote from a DAV file, and two or more raise even
    // then.
    if (linhas != 1 && !(orc.GetArquivoDav() && linhas == 0))
        throw ErroBancoDados(QStringLiteral("Erro ao marcar o orçamento %1 como importado.").arg(orc.GetCodigo()));
}

// Binds every value as text and discards the row count, so a deletion that finds nothing is not an
// error. An imported order need not have rows in each of the tables.
void Executa(TDmFireBird& dm, const QString& sql, const QList<std::pair<QString, QString>>& valores)
{
    auto q = dm.CriaQuery(sql);
    for (const auto& [nome, valor] : valores)
        q->DefineTexto(nome, valor);
    q->Executa();
}

// The imported order's own documents, keyed by its company, type, code and customer, or
// by its origin (type + code); loja is the till's company.
void ExcluiMovimentoPedido(TDmFireBird& dm, const QString& loja, const TPedido& ped)
{
    const QString empresa = ped.GetCodEmpresa();
    const QString tipo = ped.GetTipoDav();
    const QString codigo = ped.GetCodigo();
    // Tables that do not store type and code apart hold them joined in NumDocOrig, the same form
    // that CarregaPagamentosPedido uses to find the cheques.
    const QString origem = tipo + codigo;
    using P = QList<std::pair<QString, QString>>;
    // The short names must match the parameters in the statements below. Where the customer is
    // also part of the key, adding C makes a new list and leaves this one unchanged.
    const P chave{{QStringLiteral("E"), empresa}, {QStringLiteral("T"), tipo}, {QStringLiteral("D"), codigo}};
    // Serial movements are removed only when serial control is in use.
    if (ParamsEcf()->ParaFat.ControleSerie == u"S")
        Executa(dm,
                QStringLiteral("delete from ContSer where CodEmpresa = :E and TipoMov = :T and Documento = :D and "
                               "CodigoAgente = :C"),
                chave + P{{QStringLiteral("C"), ped.GetCodCliente()}});
    Executa(dm,
            QStringLiteral("delete from MvGeral where CodEmpresa = :E and TipoAgente = 'C' and CodigoAgente = :C "
                           "and Documento = :D and TipoMov = :T"),
            chave + P{{QStringLiteral("C"), ped.GetCodCliente()}});
    dm.ExcluiDocumentosReceber(empresa, origem);
    // These movements are keyed by the till's company, not by the order's. The two can differ, so
    // empresa and loja must not be swapped in the calls of this function.
    const P daLoja{{QStringLiteral("E"), loja}, {QStringLiteral("O"), origem}};
    Executa(dm, QStringLiteral("delete from Movimen where CodEmpresa = :E and NumDocOrig = :O"), daLoja);
    Executa(dm, QStringLiteral("delete from PreTerc where CodEmpresa = :E and NumDocOrig = :O"), daLoja);
    // The sale code alone could be another sale's financing: its type keeps them apart.
    Executa(dm, QStringLiteral("delete from Financiamento where CodVenda = :D and TipoVenda = :T and CodEmpresa = :E"),
            chave);
    Executa(dm, QStringLiteral("delete from Encefat where CodEmpresa = :E and TipoPedido = :T and CodPedido = :D"),
            chave);
    dm.ExcluiConvEnceFat(loja, tipo, codigo);
    Executa(dm, QStringLiteral("delete from ParcPedC where CodEmpresa = :E and TipoPedido = :T and CodPedido = :D"),
            chave);
    dm.ExcluiMovimentoLotes(loja, tipo, codigo);
}

} // namespace

// Writes the configured feed code on the imported quote. It does nothing without a quote, without
// a configured code, or when closed quotes are imported.
void TDmFireBird::AtualizaCodigoFeedOrcamento()
{
    const sql::Finalizacao f = sql::DadosFinalizacao();
    const TOrcamento* orc = OrcamentoImportado(*f.enc);
    const QString codigoFeed = f.params->ParaCad.CodigoFeed1;
    if (!orc || f.params->ParamEcf.ImpOrcFechado == u"S" || codigoFeed.isEmpty())
        return;
    auto q = CriaQuery(QStringLiteral("update OrcCabe set CodigoFeed = :PCodigoFeed where CodEmpresa = :PCodEmpresa "
                                      "and CodOrc = :PCodOrc"));
    q->DefineTexto(QStringLiteral("PCodigoFeed"), codigoFeed);
    q->DefineTexto(QStringLiteral("PCodEmpresa"), orc->GetCodEmpresa());
    q->DefineTexto(QStringLiteral("PCodOrc"), orc->GetCodigo());
    // The row count of the update is the proof that the quote was marked, so it goes straight to
    // the check.
    ExigeOrcamentoMarcado(q->Executa(), *orc);
}

void TDmFireBird::MarcaOrcamentoImportado()
{
    const sql::Finalizacao f = sql::DadosFinalizacao();
    const TOrcamento* orc = OrcamentoImportado(*f.enc);
    if (!orc)
        return;
    // The coupon number is one parameter used for both CodPedidoExp and NumCupom, so the two
    // columns cannot differ.
    auto q = CriaQuery(QStringLiteral("update OrcCabe set TipoPedidoExp = 'CF', CodPedidoExp = :PCupom, NumCupom = "
                                      ":PCupom, Maquina = :PMaquina where CodEmpresa = :PCodEmpresa and CodOrc = "
                                      ":PCodOrc"));
    q->DefineTexto(QStringLiteral("PCupom"), f.chaves.cupom);
    q->DefineTexto(QStringLiteral("PMaquina"), f.chaves.maquina);
    q->DefineTexto(QStringLiteral("PCodEmpresa"), orc->GetCodEmpresa());
    q->DefineTexto(QStringLiteral("PCodOrc"), orc->GetCodigo());
    ExigeOrcamentoMarcado(q->Executa(), *orc);
}

// Marks the imported order with the coupon and the till that sold it. The columns depend on the
// settings, so the set clause is put together in pieces, each optional piece ending in a comma
// because the last one is always present.
void TDmFireBird::MarcaPedidoImportado()
{
    const sql::Finalizacao f = sql::DadosFinalizacao();
    const TPedido* ped = PedidoImportado(*f.enc);
    if (!ped)
        return;
    const TParamsEcf& p = *f.params;
    const bool prioridade = p.ParamEcf.PrioridadeEstoqueECF == u"S";
    QString sets = QStringLiteral("NumCupom = :PNumCupom, ");
    // The status changes only when an order may not be imported again.
    if (p.ParamEcf.ReimportaPedido == u"N")
        sets += QStringLiteral("StatusPedido = '02', ");
    if (prioridade)
        sets += QStringLiteral("CodOper = :PCodOper, ");
    sets += QStringLiteral("Faturado = :PFaturado, Maquina = :PMaquina");
    auto q = CriaQuery(QStringLiteral("update PedidoC set ") + sets
                       + QStringLiteral(" where CodEmpresa = :PCodEmpresa and TipoPedido = :PTipoPedido and CodPedido "
                                        "= :PCodPedido"));
    q->DefineTexto(QStringLiteral("PNumCupom"), f.chaves.cupom);
    // The parameter exists only when the column was added above, so the same flag guards both.
    if (prioridade)
        q->DefineTexto(QStringLiteral("PCodOper"), p.ParamEcf.TipoOperPedOriginal);
    // With the stock priority the original order is left as not billed, since the documents of the
    // coupon take the place of its own; otherwise it is marked as billed.
    q->DefineTexto(QStringLiteral("PFaturado"), prioridade ? QStringLiteral("N") : QStringLiteral("S"));
    q->DefineTexto(QStringLiteral("PMaquina"), f.chaves.maquina);
    q->DefineTexto(QStringLiteral("PCodEmpresa"), ped->GetCodEmpresa());
    q->DefineTexto(QStringLiteral("PTipoPedido"), ped->GetTipoDav());
    q->DefineTexto(QStringLiteral("PCodPedido"), ped->GetCodigo());
    sql::ComContexto(QStringLiteral("Erro ao tentar atualizar pedido"), [&] { return q->Executa(); });
}

// Removes the documents of the imported order and gives any failure one common opening text. The
// first deletion that fails ends the sequence, and the error goes on to the caller.
void TDmFireBird::CancelaMovimentoPedidoImportado()
{
    const sql::Finalizacao f = sql::DadosFinalizacao();
    const TPedido* ped = PedidoImportado(*f.enc);
    if (!ped)
        return;
    const QString erro = QStringLiteral("Erro ao tentar Cancelar o Movimento do Pedido Importado: \n");
    // The agreement and lot deletions carry their own text inside this one.
    try {
        ExcluiMovimentoPedido(*this, f.chaves.empresa, *ped);
    } catch (const sql::ErroBanco& e) {
        // Rethrown as the general database error, with CausaConhecida passed along so that the
        // caller does not lose it.
        throw ErroBancoDados(erro + e.mensagem(), e.CausaConhecida());
    } catch (const ErroBancoDados& e) {
        throw ErroBancoDados(erro + e.Texto());
    }
}

void TDmFireBird::BaixaEstoquePedidoImportado()
{
    TColProdutos& fila = *ColProdutos();
    for (int i = 0; i < fila.NumeroItens(); ++i)
        if (!fila.GetItem(i)->GetCancelado())
            BaixaEstoqueItem(i);
}

// Removes the receivable documents of an origin together with their movements. The movements are
// deleted by document key, which only the DocuRec rows can supply, so these are read first and
// deleted last. In the opposite order the movements would be left behind with nothing leading to
// them.
void TDmFireBird::ExcluiDocumentosReceber(const QString& empresa, const QString& origem)
{
    auto docs = CriaQuery(QStringLiteral("select CodEmpresa, TipoDocto, CodDocto, CodCliente from DocuRec where "
                                         "CodEmpresa = :E and NumDocOrig = :O"));
    docs->DefineTexto(QStringLiteral("E"), empresa);
    docs->DefineTexto(QStringLiteral("O"), origem);
    docs->Abre();
    for (; !docs->Eof(); docs->Proximo())
        Executa(*this,
                QStringLiteral("delete from Movirec where CodEmpresa = :E and TipoDocto = :T and CodDocto = :D "
                               "and CodCliente = :C"),
                {{QStringLiteral("E"), sql::Texto(*docs, "CodEmpresa")},
                 {QStringLiteral("T"), sql::Texto(*docs, "TipoDocto")},
                 {QStringLiteral("D"), sql::Texto(*docs, "CodDocto")},
                 {QStringLiteral("C"), sql::Texto(*docs, "CodCliente")}});
    Executa(*this, QStringLiteral("delete from DocuRec where CodEmpresa = :E and NumDocOrig = :O"),
            {{QStringLiteral("E"), empresa}, {QStringLiteral("O"), origem}});
}

// Public counterpart of the other deletions, with an error text of its own because it can also be
// called apart from the cancelling of the order.
void TDmFireBird::ExcluiConvEnceFat(const QString& empresa, const QString& tipoPedido, const QString& codPedido)
{
    sql::ComContexto(QStringLiteral("Ocorreu um erro ao excluir a ConvEnceFat: "), [&] {
        Executa(*this,
                QStringLiteral("delete from ConvEnceFat where CodEmpresa = :E and TipoPedido = :T and CodPedido = :D"),
                {{QStringLiteral("E"), empresa}, {QStringLiteral("T"), tipoPedido}, {QStringLiteral("D"), codPedido}});
    });
}

void TDmFireBird::ExcluiMovimentoLotes(const QString& empresa, const QString& tipoMov, const QString& documento)
{
    sql::ComContexto(QStringLiteral("Erro ao tentar excluir movimentação de lote\n"), [&] {
        Executa(*this,
                QStringLiteral("delete from LoteMovBaixa where CodEmpresa = :E and TipoMov = :T and Documento = :D"),
                {{QStringLiteral("E"), empresa}, {QStringLiteral("T"), tipoMov}, {QStringLiteral("D"), documento}});
    });
}

namespace {

// The shares travel as single-precision numbers: 5,40 would be stored as 5,40000009536743.
double Centavos(float valor)
{
    // Rounding to two places in double precision removes the tail left by the conversion, so that
    // 5,40 is stored as 5,4.
    return ArredondaDecimais(2, valor);
}

} // namespace

// Writes one row for the prescription and then one for each item sold under the programme, all
// under the company, till and coupon of the sale. It does nothing when the control is switched
// off.
void TDmFireBird::GravaFarmaciaPopularCupom()
{
    const TParamsEcf& p = *ParamsEcf();
    if (!p.ParaCad.ControlaFarmaciaPopular)
        return;
    const sql::ChavesCupom c = sql::ChavesDoCupom();
    const TFarmaciaPopular* fp = FarmaciaPopular();
    // Stands in when there is no programme data, so the row is still written, with the fields of a
    // newly created object.
    const TFarmaciaPopular vazio;
    const TFarmaciaPopular& dados = fp ? *fp : vazio;
    // The client keeps the CPF as typed, with its mask; the row holds its eleven digits.
    GravaFarmaciaPopular(c.empresa, c.pdv, c.cupom, Funcoes()->SomenteNumeros(dados.CpfPaciente), dados.CrmMedico,
                         dados.Uf, dados.NumeroAutorizacao, dados.NomePaciente, QStringLiteral("N"),
                         sql::DataDeTexto(dados.DataReceita));
    TColProdutos& fila = *ColProdutos();
    // The item number is the position in the whole queue, skipped items included. If only the
    // first and third items belong to the programme, their rows are 000 and 002.
    for (int i = 0; i < fila.NumeroItens(); ++i) {
        const TProduto& item = *fila.GetItem(i);
        if (!item.GetFarmaciaPopular() || item.GetCancelado())
            continue;
        // Counted from 0: the pharmacy programme's rows were always numbered this way.
        GravaItemFarmaciaPopular(c.empresa, c.pdv, c.cupom, QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')),
                                 item.GetCodProd(), item.GetCodGrade(), int(item.GetQtdeAutorizadaFP()),
                                 item.GetPosologia(), Centavos(item.GetVlrMinisterioFP()),
                                 Centavos(item.GetVlrPacienteFP()));
    }
}
