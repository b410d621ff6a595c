// Hand-written outgoing invoices: a whole invoice written in one transaction (the
// caller's when one is open), deleted and read back.
#include "data/sql/uDmFireBird.h"

#include "core/config/Mensagem.h"
#include "core/registros/classNotaFiscal.h"
#include "data/firebird/DataSetPesquisa.h"
#include "data/sql/kit/ChavesCupom.h"

namespace {

// The spaces at both ends let the clause be appended straight to a table name. Its three
// parameters are filled by DefineChaveNota, so the two must change together.
const QString kChaveNota = QStringLiteral(" WHERE CODEMPRESA = :CODEMPRESA AND NUMNF = :NUMNF AND SERIE = :SERIE ");

// Binds the three parts of the invoice key. The company comes from ChavesDoPdv() and not from the
// invoice record, so reads, writes and deletes here stay within that one company. The query text
// has to name all three parameters.
void DefineChaveNota(sql::Consulta& q, const QString& numero, const QString& serie)
{
    q.DefineTexto(QStringLiteral("CODEMPRESA"), sql::ChavesDoPdv().empresa);
    q.DefineTexto(QStringLiteral("NUMNF"), numero);
    q.DefineTexto(QStringLiteral("SERIE"), serie);
}

// Joins two operation codes into one stored column. BuscaNotaFiscal splits the text again by
// position and does not look for the slash, so the first part has to be four characters long for
// the round trip to hold.
QString Nop(const QString& parte1, const QString& parte2)
{
    return parte1 + QLatin1Char('/') + parte2;
}

} // namespace

// Saving the same invoice again replaces it: the header is updated in place and the item rows are
// deleted and inserted anew. Any exception on the way undoes the header, the items and the
// procedure's work together.
void TDmFireBird::GravaNotaFiscal(TNotaFiscal& nota)
{
    IniciaTransacao(1);
    try {
        GravaCabecalhoNota(nota);
        auto apaga = CriaQuery(QStringLiteral("DELETE FROM NFSAIDI") + kChaveNota);
        DefineChaveNota(*apaga, nota.GetNumero(), nota.GetSerie());
        apaga->Executa();
        // Item numbers come from the position in the list, starting at 1: index 0 is stored as
        // ITEM 1, index 1 as ITEM 2. LeItensNota sorts by that column, so the order of the list
        // survives a save and a read.
        for (int i = 0; i < nota.GetItens()->Count(); ++i)
            GravaItemNota(nota, *nota.GetItens()->GetItem(i), i + 1);
        // The procedure receives nothing but the invoice key, so it runs once the header and the
        // items are in their tables, and before the commit so that its failure also undoes them.
        auto sp = CriaStoredProc(QStringLiteral("PRATEIA_DESC_NFSAIDI"));
        sp->DefineTexto(QStringLiteral("PCodEmpresa"), sql::ChavesDoPdv().empresa);
        sp->DefineTexto(QStringLiteral("PNumNF"), nota.GetNumero());
        sp->DefineTexto(QStringLiteral("PSerie"), nota.GetSerie());
        sp->Executa();
        ConfirmaTransacao(1);
    } catch (...) {
        // The exception is passed on after the rollback, because the caller has no other sign that
        // the invoice was not stored.
        DesfazTransacao(1);
        throw;
    }
}

// A header already stored is brought up to date with the record.
void TDmFireBird::GravaCabecalhoNota(const TNotaFiscal& n)
{
    // MATCHING names the invoice key, so a second save finds the stored row and overwrites the
    // listed columns instead of adding another header. A new column has to be added to the column
    // list, to the values and to the bindings below.
    auto q = CriaQuery(QStringLiteral(
        "UPDATE OR INSERT INTO NFSAIDC (CODEMPRESA, NUMNF, SERIE, SUBSERIE, CODOPER, NOP, NOP2, DT_EMISSAO, "
        "CODCLIENTE, CODPRAZO, CODTRANSPT, CODVENDEDOR, DESCONTOVLR, DESCONTOPERC, FRETE, SEGURO, OBSLIVROFISCAL, "
        "TOTALICM, TOTALISS, TOTALIPI, BASEICM, BASEISS, BASESUBSTRIB, TOTALICMSSUBSTRIB, OUTRASDESPESAS, "
        "CANCELADO, TOTALNF, TIPOFRETE) VALUES (:CODEMPRESA, :NUMNF, :SERIE, :SUBSERIE, :CODOPER, :NOP, :NOP2, "
        ":DT_EMISSAO, :CODCLIENTE, :CODPRAZO, :CODTRANSPT, :CODVENDEDOR, :DESCONTOVLR, :DESCONTOPERC, :FRETE, "
        ":SEGURO, :OBSLIVROFISCAL, :TOTALICM, :TOTALISS, :TOTALIPI, :BASEICM, :BASEISS, :BASESUBSTRIB, "
        ":TOTALICMSSUBSTRIB, :OUTRASDESPESAS, :CANCELADO, :TOTALNF, :TIPOFRETE) MATCHING (CODEMPRESA, NUMNF, SERIE)"));
    DefineChaveNota(*q, n.GetNumero(), n.GetSerie());
    q->DefineTexto(QStringLiteral("SUBSERIE"), n.GetSubSerie());
    q->DefineTexto(QStringLiteral("CODOPER"), n.GetCodOperacao());
    q->DefineTexto(QStringLiteral("NOP"), Nop(n.GetNatOper1(), n.GetNatOper2()));
    q->DefineTexto(QStringLiteral("NOP2"), Nop(n.GetNatOperSec1(), n.GetNatOperSec2()));
    q->DefineData(QStringLiteral("DT_EMISSAO"), n.GetDataEmissao());
    q->DefineTexto(QStringLiteral("CODCLIENTE"), n.GetCodCliente());
    q->DefineTexto(QStringLiteral("CODPRAZO"), n.GetCodPrazo());
    q->DefineTexto(QStringLiteral("CODTRANSPT"), n.GetCodTransportadora());
    q->DefineTexto(QStringLiteral("CODVENDEDOR"), n.GetCodVendedor());
    q->DefineDouble(QStringLiteral("DESCONTOVLR"), n.GetVlrDesconto());
    q->DefineDouble(QStringLiteral("DESCONTOPERC"), n.GetPercDesconto());
    q->DefineDouble(QStringLiteral("FRETE"), n.GetFrete());
    q->DefineDouble(QStringLiteral("SEGURO"), n.GetSeguro());
    q->DefineTexto(QStringLiteral("OBSLIVROFISCAL"), n.GetObsLivrosFiscais());
    q->DefineDouble(QStringLiteral("TOTALICM"), n.GetTotalIcms());
    q->DefineDouble(QStringLiteral("TOTALISS"), n.GetTotalIss());
    q->DefineDouble(QStringLiteral("TOTALIPI"), n.GetTotalIpi());
    q->DefineDouble(QStringLiteral("BASEICM"), n.GetBaseIcms());
    q->DefineDouble(QStringLiteral("BASEISS"), n.GetBaseIss());
    q->DefineDouble(QStringLiteral("BASESUBSTRIB"), n.GetBaseSubstituicao());
    q->DefineDouble(QStringLiteral("TOTALICMSSUBSTRIB"), n.GetIcmsSubstituicao());
    q->DefineDouble(QStringLiteral("OUTRASDESPESAS"), n.GetOutrasDespesas());
    // Stored as S or N. BuscaNotaFiscal compares with S, so a stored value other than S reads back
    // as not cancelled.
    q->DefineTexto(QStringLiteral("CANCELADO"), n.GetCancelada() ? QStringLiteral("S") : QStringLiteral("N"));
    q->DefineDouble(QStringLiteral("TOTALNF"), n.GetTotalNota());
    // Derived from the freight amount, not from a field of the record: a freight of 25.00 stores
    // F, a freight of 0 stores C. BuscaNotaFiscal does not read the column back; the next save
    // works it out again.
    q->DefineTexto(QStringLiteral("TIPOFRETE"), n.GetFrete() > 0 ? QStringLiteral("F") : QStringLiteral("C"));
    q->Executa();
}

// A plain insert that relies on GravaNotaFiscal having removed the old rows first. The invoice is
// used for its key alone, and the line number is the caller's.
void TDmFireBird::GravaItemNota(const TNotaFiscal& nota, const TItemNota& item, int numero)
{
    // QUANTIDADE is named twice among the values, so the one quantity bound below goes to both
    // QUANTIDADE and QTDEUNIDPADRAO: 3 units store 3 in each. VALORIPI, TIPOPEDIDO and CODGRADE
    // are constants in the text and have no binding.
    auto q = CriaQuery(QStringLiteral(
        "INSERT INTO NFSAIDI (CODEMPRESA, NUMNF, SERIE, ITEM, CODPROD, QUANTIDADE, CODTRIBUT, PRECOUNIT, "
        "DESCONTOVLR, ALIQIPI, VALORIPI, ALIQICM, BASEICM, ALIQISS, TIPOPEDIDO, CODGRADE, UNIDADESAIDA, "
        "QTDEUNIDPADRAO, CFOP) VALUES (:CODEMPRESA, :NUMNF, :SERIE, :ITEM, :CODPROD, :QUANTIDADE, :CODTRIBUT, "
        ":PRECOUNIT, :DESCONTOVLR, :ALIQIPI, 0, :ALIQICM, :BASEICM, :ALIQISS, '51', '0000', :UNIDADESAIDA, "
        ":QUANTIDADE, :CFOP)"));
    DefineChaveNota(*q, nota.GetNumero(), nota.GetSerie());
    q->DefineInteiro(QStringLiteral("ITEM"), numero);
    q->DefineTexto(QStringLiteral("CODPROD"), item.GetCodProd());
    q->DefineDouble(QStringLiteral("QUANTIDADE"), item.GetQuantidade());
    q->DefineTexto(QStringLiteral("CODTRIBUT"), item.GetSitTributaria());
    q->DefineDouble(QStringLiteral("PRECOUNIT"), item.GetPrecoUnitario());
    q->DefineDouble(QStringLiteral("DESCONTOVLR"), item.GetDescontoVlr());
    q->DefineDouble(QStringLiteral("ALIQIPI"), item.GetAliqIpi());
    q->DefineDouble(QStringLiteral("ALIQICM"), item.GetAliqIcms());
    q->DefineDouble(QStringLiteral("BASEICM"), item.GetBaseIcms());
    q->DefineDouble(QStringLiteral("ALIQISS"), item.GetAliqIss());
    q->DefineTexto(QStringLiteral("UNIDADESAIDA"), item.GetUnidade());
    q->DefineTexto(QStringLiteral("CFOP"), item.GetCfop());
    q->Executa();
}

// Number and series that match no row delete nothing and give no message.
void TDmFireBird::ExcluiNotaFiscal(const QString& numero, const QString& serie)
{
    // Items go before the header, so that no item row is left without its header between the two
    // statements. The table name is the one part concatenated, and it comes from this fixed list;
    // the key values are bound.
    for (const char* tabela : {"NFSAIDI", "NFSAIDC"}) {
        auto q = CriaQuery(QStringLiteral("DELETE FROM ") + QString::fromLatin1(tabela) + kChaveNota);
        DefineChaveNota(*q, numero, serie);
        q->Executa();
    }
}

// Reads the header first and then the items. An unknown invoice gives a message and a null
// pointer, which the caller has to test; otherwise the caller owns the record.
std::unique_ptr<TNotaFiscal> TDmFireBird::BuscaNotaFiscal(const QString& numero, const QString& serie)
{
    auto q = CriaQuery(QStringLiteral("SELECT * FROM NFSAIDC") + kChaveNota);
    DefineChaveNota(*q, numero, serie);
    q->Abre();
    if (q->Eof()) {
        MostraMensagem(QStringLiteral("Nota Fiscal não encontrada!"), mtInformacao, mbOk);
        return nullptr;
    }
    // Both helpers hold the query by reference and read its current row, so they are of use only
    // while it is open and standing on the header.
    auto texto = [&](const char* c) { return q->CampoPorNome(QString::fromLatin1(c)).Texto(); };
    auto valor = [&](const char* c) { return q->CampoPorNome(QString::fromLatin1(c)).Double(); };
    auto n = std::make_unique<TNotaFiscal>();
    n->SetNumero(texto("NUMNF"));
    n->SetSerie(texto("SERIE"));
    n->SetSubSerie(texto("SUBSERIE"));
    n->SetCodOperacao(texto("CODOPER"));
    // Positions 0 to 3 and 5 to 8, skipping the slash at 4: "1234/5678" gives "1234" and "5678".
    // This mirrors how Nop joins the two parts.
    n->SetNatOper1(texto("NOP").mid(0, 4));
    n->SetNatOper2(texto("NOP").mid(5, 4));
    n->SetNatOperSec1(texto("NOP2").mid(0, 4));
    n->SetNatOperSec2(texto("NOP2").mid(5, 4));
    n->SetDataEmissao(q->CampoPorNome(QStringLiteral("DT_EMISSAO")).Data());
    n->SetCodCliente(texto("CODCLIENTE"));
    n->SetCodPrazo(texto("CODPRAZO"));
    n->SetCodTransportadora(texto("CODTRANSPT"));
    n->SetCodVendedor(texto("CODVENDEDOR"));
    n->SetVlrDesconto(valor("DESCONTOVLR"));
    n->SetPercDesconto(valor("DESCONTOPERC"));
    n->SetFrete(valor("FRETE"));
    n->SetSeguro(valor("SEGURO"));
    n->SetObsLivrosFiscais(texto("OBSLIVROFISCAL"));
    n->SetTotalIcms(valor("TOTALICM"));
    n->SetTotalIss(valor("TOTALISS"));
    n->SetTotalIpi(valor("TOTALIPI"));
    n->SetBaseIcms(valor("BASEICM"));
    n->SetBaseIss(valor("BASEISS"));
    n->SetBaseSubstituicao(valor("BASESUBSTRIB"));
    n->SetIcmsSubstituicao(valor("TOTALICMSSUBSTRIB"));
    n->SetOutrasDespesas(valor("OUTRASDESPESAS"));
    n->SetCancelada(texto("CANCELADO") == u"S");
    // Has to follow SetNumero and SetSerie, because the item query takes its key from the record
    // being filled.
    LeItensNota(*n);
    return n;
}

// Appends to the invoice's list without clearing it, so it expects a record whose list is still
// empty. An invoice without item rows leaves the list as it was.
void TDmFireBird::LeItensNota(TNotaFiscal& nota)
{
    // The key is spelled out with table names here, since kChaveNota has bare column names and
    // this query joins a second table. The description comes from the product register, so the
    // inner join returns just the items whose product is still in PRODUTO.
    auto q = CriaQuery(QStringLiteral("SELECT NFSAIDI.*, PRODUTO.DESCRICAO FROM NFSAIDI INNER JOIN PRODUTO ON "
                                      "PRODUTO.CODPROD = NFSAIDI.CODPROD WHERE NFSAIDI.CODEMPRESA = :CODEMPRESA AND "
                                      "NFSAIDI.NUMNF = :NUMNF AND NFSAIDI.SERIE = :SERIE ORDER BY NFSAIDI.ITEM"));
    DefineChaveNota(*q, nota.GetNumero(), nota.GetSerie());
    q->Abre();
    for (; !q->Eof(); q->Proximo()) {
        auto texto = [&](const char* c) { return q->CampoPorNome(QString::fromLatin1(c)).Texto(); };
        auto valor = [&](const char* c) { return q->CampoPorNome(QString::fromLatin1(c)).Double(); };
        auto item = std::make_unique<TItemNota>();
        item->SetCodProd(texto("CODPROD"));
        item->SetDescricao(texto("DESCRICAO"));
        item->SetUnidade(texto("UNIDADESAIDA"));
        item->SetQuantidade(valor("QUANTIDADE"));
        item->SetPrecoUnitario(valor("PRECOUNIT"));
        item->SetDescontoVlr(valor("DESCONTOVLR"));
        item->SetAliqIss(valor("ALIQISS"));
        item->SetAliqIpi(valor("ALIQIPI"));
        item->SetAliqIcms(valor("ALIQICM"));
        item->SetBaseIcms(valor("BASEICM"));
        item->SetSitTributaria(texto("CODTRIBUT"));
        item->SetCfop(texto("CFOP"));
        nota.GetItens()->Add(std::move(item));
    }
}

// The lists of a manual-invoice form; like the other lookup lists, the models belong to the
// module, and the data source of a list already open is that list.
QAbstractItemModel* TDmFireBird::AbreTransportadoras()
{
    // The list is registered under this name, and RetornaDsTransportadoras looks it up by the same
    // text. Changing one name alone would make that method open the list anew each time.
    TDataSetPesquisa& ds = AbrePesquisa(QStringLiteral("Transportadoras"),
                                        QStringLiteral("SELECT codtranspt, nome FROM transpt ORDER BY nome"));
    ds.Abre();
    return &ds;
}

QAbstractItemModel* TDmFireBird::RetornaDsTransportadoras()
{
    // A list found open is handed back as it stands, with no new query run here.
    if (TDataSetPesquisa* aberta = PesquisaAberta(QStringLiteral("Transportadoras")))
        return aberta;
    return AbreTransportadoras();
}

QAbstractItemModel* TDmFireBird::AbreOperacoesNota()
{
    // The operation types are compared as text, hence the quotes around the digits beside 'C'. The
    // columns nop and nop2 come with each row, so a choice in the list already carries its
    // operation codes.
    TDataSetPesquisa& ds =
        AbrePesquisa(QStringLiteral("OperacoesNota"),
                     QStringLiteral("SELECT codoper, descricao, nop, nop2 FROM cdoperc "
                                    "WHERE tpoperacao IN ('1', '2', '3', '4', 'C') ORDER BY descricao"));
    ds.Abre();
    return &ds;
}

QAbstractItemModel* TDmFireBird::RetornaDsOperacoesNota()
{
    // The name has to match the one given in AbreOperacoesNota, for this is how an open list is
    // recognised.
    if (TDataSetPesquisa* aberta = PesquisaAberta(QStringLiteral("OperacoesNota")))
        return aberta;
    return AbreOperacoesNota();
}
