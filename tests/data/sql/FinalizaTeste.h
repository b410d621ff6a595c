/*
 * Joins two sides that have to agree: the closing record and sale queue in memory, which the
 * finalisation reads, and the rows seeded in the database, which it looks up, marks or replaces. A
 * test sells items with Vende(), adds payments through helpers that fill both the amount and the
 * matching object on the closing record, adjusts settings and calls Finaliza(). Le() then gives
 * the rows to compare, while Fotografia() captures the tables so that a failed closing can be held
 * against the state before it. Payment helpers hand their objects over to the closing record, so
 * the references they return last no longer than its hold on them.
 */
#pragma once
// A coupon ready to be finalised on a real till database: the closing record, the sale
// queue sold through the item road, the printer's counters and the settings a test
// changes before it calls Finaliza(). What was written is read back as rows of texts.
#include "VendaTeste.h"

#include "core/interfaces/ClassFarmaciaPopular.h"
#include "core/registros/ClassCliente.h"
#include "core/registros/classConvenio.h"
#include "core/registros/classFinanciamento.h"
#include "core/registros/classReceber.h"
#include "core/registros/classVendedor.h"
#include "harness/ParcelasTeste.h"

#include <map>

namespace sql::teste {

// Turns plain literals into the list that Le() takes. The order is kept, and it decides the
// position of each value in the rows read back.
inline QStringList Colunas(std::initializer_list<const char*> nomes)
{
    QStringList r;
    for (const char* n : nomes)
        r << QLatin1String(n);
    return r;
}

// The order of calls matters. Amounts on the closing record are not worked out from the items, so
// a test has to keep its payments in line with what it sells, and settings or seeded rows must be
// in place before Finaliza().
class FinalizaTeste : public VendaTeste {
public:
    explicit FinalizaTeste(TestDatabase::Dados dados = TestDatabase::Dados::Vazio) : VendaTeste(dados)
    {
        // Has to come first: the next line dereferences the operation type that this call puts on
        // the closing record.
        DefineTipoOperacao(QStringLiteral("N"));
        TTipoOperacao& tipo = *enc().GetTipoOperacao();
        // Tests meet this code again as CodOper in the coupon's PedidoC row.
        tipo.SetCodOperacao(QStringLiteral("501"));
        tipo.SetGeraRec(QStringLiteral("S"));
        tipo.SetIntCxa(QStringLiteral("2"));
        AjustaParametros();
        auto cliente = std::make_unique<TCliente>();
        // The same customer code is used by CreditoAberto() and SemeiaPedidoImportado(), so what
        // they seed belongs to the customer of this sale. Change them together.
        cliente->SetCodCliente(QStringLiteral("00000123"));
        enc().SetCliente(std::move(cliente));
        auto vendedor = std::make_unique<TVendedor>();
        vendedor->SetCodVendedor(QStringLiteral("0007"));
        enc().SetVendedor(std::move(vendedor));
    }

    // The settings every finalisation test starts from (again after the module loaded
    // the database's own).
    void AjustaParametros()
    {
        // A reference to the live settings, not a copy, so the values take effect at once. A test
        // that wants another value must set it after this method has run.
        TParamsEcf& p = params();
        // The quick closing writes no payment documents, so the tests that read them depend on
        // this "N".
        p.ParamEcf.EncerramentoRapido = QStringLiteral("N");
        p.ParamEcf.AgruparVendas = QStringLiteral("N");
        p.ParamEcf.TpDocRecPad = QStringLiteral("DP");
        p.ParamEcf.ContaCxaPrazo = QStringLiteral("1.10");
        // This also keeps the delivery release off; the delivery tests have to set it to "S"
        // themselves.
        p.ParaFat.UsaAberturaCaixa = QStringLiteral("N");
        p.ParaFat.CtaCxaVdVista = QStringLiteral("1.01");
        p.ParaFat.CtaCxaVdPre = QStringLiteral("1.02");
        p.ParaRec.OpEntDocRec = QStringLiteral("101");
    }

    // The record belongs to the printer and is dereferenced unchecked, so the printer must have
    // one. The method is const, but what it returns can be changed, and the setup helpers rely on
    // that.
    TEncerramento& enc() const { return *impressora().Encerramento(); }

    // Queues the item and sells it through the item road, as the item step does.
    TProduto& Vende(const QString& codigo, double quantidade, double preco, double desconto = 0)
    {
        // The discount goes in before the item is sold, so that the item step sees it. The item
        // just queued is the last one, hence the index NumeroItens() - 1: the third item is sold
        // as index 2. Anything set through the returned reference comes after the sale and is met
        // only by later steps such as the finalisation.
        TProduto& item = Item(codigo, quantidade, preco);
        item.SetVlrDesc(desconto);
        VendeItem(env.fila().NumeroItens() - 1);
        return item;
    }

    // The closing screen's bracket: its transaction, committed only when the
    // finalisation answered true.
    bool Finaliza()
    {
        // The transaction covers the finalisation alone. What Vende() or a seeding helper wrote
        // earlier is outside it and stays after a rollback, which is why a failed closing can be
        // compared with a snapshot taken just before this call.
        dm().IniciaTransacao(1);
        const bool ok = dm().FinalizaCupomBanco();
        if (ok)
            dm().ConfirmaTransacao(1);
        else
            dm().DesfazTransacao(1);
        // Returned after the commit or rollback, so a test can read the tables straight away in
        // both cases.
        return ok;
    }

    // Sets the amount and the document together. Unlike Convenio() and Cartao(), it replaces
    // instead of adding: a second call leaves just its own value and instalments.
    TReceber& Receber(double valor, const ParcelasTeste& parcelas)
    {
        auto r = NovoReceber(valor, parcelas);
        enc().SetVlrReceber(valor);
        enc().SetReceber(std::move(r));
        return *enc().GetReceber();
    }

    // An open credit "DV"/documento of customer 00000123 in company 01.
    void CreditoAberto(int id, const char* documento, double valor, double aproveitado)
    {
        // Seeds the database only; the closing record is not touched. The caller picks the id,
        // which must differ between credits, and can seed a partly used one, for example 100 with
        // 30 already taken.
        banco.Insere(QStringLiteral("Creditos"), {{{QStringLiteral("IdCredito"), id},
                                                   {QStringLiteral("CodEmpresa"), QStringLiteral("01")},
                                                   {QStringLiteral("TipoDocumento"), QStringLiteral("DV")},
                                                   {QStringLiteral("Documento"), QLatin1String(documento)},
                                                   {QStringLiteral("CodCliente"), QStringLiteral("00000123")},
                                                   {QStringLiteral("TipoRegistro"), QStringLiteral("C")},
                                                   {QStringLiteral("ValorMovimento"), valor},
                                                   {QStringLiteral("ValorAproveitado"), aproveitado}}});
    }

    // May be called several times for one sale. The collection is created on the first call and
    // later agreements join it, while the total on the closing record grows along: 5 and then 25
    // give 30.
    TConvenio& Convenio(const char* codigo, double valor, double percDesconto)
    {
        if (!enc().GetConvenios())
            enc().SetConvenios(std::make_unique<TColConvenios>());
        auto c = std::make_unique<TConvenio>();
        c->SetCodConvenio(QLatin1String(codigo));
        // Customer and document derive from the agreement code, so "0004" gives "C0004" and
        // "CV0004". Two agreements with different codes never share them.
        c->SetCodCliente(QStringLiteral("C") + QLatin1String(codigo));
        c->SetDocumento(QStringLiteral("CV") + QLatin1String(codigo));
        c->SetMatricula(QStringLiteral("M1"));
        c->SetNomeAssociado(QStringLiteral("ASSOCIADO"));
        c->SetVlrConvenio(valor);
        c->SetPercDesconto(percDesconto);
        // One instalment for the whole value. The discount percentage is only stored on the
        // agreement; it reduces neither this instalment nor the total below.
        DefineParcelas(*c, {{"15/03/2024", valor}});
        enc().SetVlrConvenio(enc().GetVlrConvenio() + valor);
        enc().GetConvenios()->Add(std::move(c));
        // Read back from the collection because c is empty after the move; the agreement just
        // added is the last one.
        return *enc().GetConvenios()->GetItem(enc().GetConvenios()->Count() - 1);
    }

    // Works like Convenio(): the first call creates the collection and the total accumulates.
    // Without an identificacao the card still counts as payment, but the finalisation writes no
    // EncCartao row for it.
    TCartao& Cartao(const char* rede, double valor, const char* identificacao = "")
    {
        if (!enc().GetCartoes())
            enc().SetCartoes(std::make_unique<TColCartoes>());
        auto c = std::make_unique<TCartao>();
        c->SetCodConvenio(QLatin1String(rede));
        c->SetCodCliente(QStringLiteral("R") + QLatin1String(rede));
        // Count() is read before the card is added, so the first card gets "NSU1" and the second
        // "NSU2". This keeps the documents apart even when two cards share a network.
        c->SetDocumento(QStringLiteral("NSU") + QString::number(enc().GetCartoes()->Count() + 1));
        c->SetVlrConvenio(valor);
        c->SetIdentificacao(QLatin1String(identificacao));
        c->SetData(QStringLiteral("15/03/2024"));
        // The single instalment falls 30 days after the sale date of 15/03/2024.
        DefineParcelas(*c, {{"14/04/2024", valor}});
        enc().SetVlrCartao(enc().GetVlrCartao() + valor);
        enc().GetCartoes()->Add(std::move(c));
        return *enc().GetCartoes()->GetItem(enc().GetCartoes()->Count() - 1);
    }

    // A financing of 100 by the finance company "07" (plan F1/P1 with a down payment of 20,
    // 10 compensation days), whose own register says geraRec.
    void Financiamento(const char* geraRec = "S")
    {
        // The code "07" ties three things together: this register row, the plan row below and the
        // financing object, which carries it in its CodEmpresa field. The rows are fixed, so
        // calling this twice would insert the same ones again.
        banco.Insere(QStringLiteral("Financeira"), {{{QStringLiteral("CodFinanceira"), QStringLiteral("07")},
                                                     {QStringLiteral("GeraCxa"), QStringLiteral("S")},
                                                     {QStringLiteral("GeraRec"), QLatin1String(geraRec)},
                                                     {QStringLiteral("CodCliente"), QStringLiteral("F0000007")},
                                                     {QStringLiteral("DiasCompensacao"), 10}}});
        banco.Insere(QStringLiteral("PlanosFinanc"), {{{QStringLiteral("CodFinanceira"), QStringLiteral("07")},
                                                       {QStringLiteral("Codformapgto"), QStringLiteral("F1")},
                                                       {QStringLiteral("Codplano"), QStringLiteral("P1")},
                                                       {QStringLiteral("Entrada"), QStringLiteral("S")}}});
        auto fin = std::make_unique<TFinanciamento>();
        fin->SetCodEmpresa(QStringLiteral("07"));
        // Form and plan must repeat the codes of the PlanosFinanc row above, since they identify
        // the plan.
        fin->GetPlano()->SetCodForma(QStringLiteral("F1"));
        fin->GetPlano()->SetCodPlano(QStringLiteral("P1"));
        fin->GetPlano()->SetDescricao(QStringLiteral("CREDIARIO"));
        // Five instalments of 20 make up the 100 financed; keep the three numbers in step when
        // changing one.
        fin->GetPlano()->SetNumParcelas(5);
        fin->SetValorFinanciado(100);
        fin->SetValorMensalidade(20);
        // Starts a new collection, so any financing set before is dropped, and the amount below is
        // assigned instead of added.
        enc().SetFinanciamentos(std::make_unique<TColFinanciamento>());
        enc().GetFinanciamentos()->Add(std::move(fin));
        enc().SetVlrFinanceira(100);
    }

    // An order "55"/"00000088" of customer 00000123 with every document the back office
    // filed for it, plus a financing of another sale with the same code.
    void SemeiaPedidoImportado()
    {
        // Builds a row from name and value pairs, which keeps the short shared values below
        // readable in the many inserts that follow.
        auto linha = [](std::initializer_list<std::pair<const char*, QVariant>> campos) {
            TestDatabase::Linha l;
            for (const auto& [c, valor] : campos)
                l.insert(QLatin1String(c), valor);
            return l;
        };
        // These values link the rows to one another and to the order object at the end. The origin
        // o is t followed by d, "55" and "00000088"; tables without separate type and code columns
        // for the order refer to it by that text.
        const QString e = QStringLiteral("01"), t = QStringLiteral("55"), d = QStringLiteral("00000088");
        const QString c = QStringLiteral("00000123"), o = QStringLiteral("5500000088");
        banco.Insere(QStringLiteral("PedidoC"), {linha({{"CodEmpresa", e},
                                                        {"TipoPedido", t},
                                                        {"CodPedido", d},
                                                        {"CodCliente", c},
                                                        {"CodOper", QStringLiteral("500")},
                                                        {"StatusPedido", QStringLiteral("01")}})});
        banco.Insere(QStringLiteral("MvGeral"), {linha({{"IdMvGeral", 900},
                                                        {"CodEmpresa", e},
                                                        {"TipoAgente", QStringLiteral("C")},
                                                        {"CodigoAgente", c},
                                                        {"Documento", d},
                                                        {"TipoMov", t},
                                                        {"CodProd", QStringLiteral("000001")},
                                                        {"Quantidade", 1}})});
        banco.Insere(QStringLiteral("DocuRec"), {linha({{"CodEmpresa", e},
                                                        {"TipoDocto", QStringLiteral("DP")},
                                                        {"CodDocto", QStringLiteral("88-A")},
                                                        {"CodCliente", c},
                                                        {"NumDocOrig", o}})});
        // Carries no origin of its own. It leads back to the order only through the DocuRec row
        // with the same type, document and customer, so the two inserts must keep those values
        // equal.
        banco.Insere(QStringLiteral("Movirec"), {linha({{"IdMovirec", 900},
                                                        {"CodEmpresa", e},
                                                        {"TipoDocto", QStringLiteral("DP")},
                                                        {"CodDocto", QStringLiteral("88-A")},
                                                        {"CodCliente", c}})});
        banco.Insere(QStringLiteral("Movimen"),
                     {linha({{"NumOrd", QStringLiteral("X1")}, {"CodEmpresa", e}, {"NumDocOrig", o}})});
        banco.Insere(QStringLiteral("PreTerc"), {linha({{"CODEMPRESA", e},
                                                        {"CODBANCO", QStringLiteral("001")},
                                                        {"CODAGEN", QStringLiteral("1")},
                                                        {"CONTA", QStringLiteral("2")},
                                                        {"NUMCHEQUE", QStringLiteral("3")},
                                                        {"NUMDOCORIG", o}})});
        // The two rows differ in TIPOVENDA alone. A deletion that matched only company and code
        // would take both, and the check for the surviving "56" would catch it.
        for (const char* tipo : {"55", "56"})
            banco.Insere(QStringLiteral("Financiamento"), {linha({{"CODEMPRESA", e},
                                                                  {"CODVENDA", d},
                                                                  {"TIPOVENDA", QLatin1String(tipo)},
                                                                  {"CODFINANCEIRA", QStringLiteral("07")},
                                                                  {"CODPLANO", QStringLiteral("P1")}})});
        banco.Insere(QStringLiteral("EnceFat"), {linha({{"CodEmpresa", e}, {"TipoPedido", t}, {"CodPedido", d}})});
        banco.Insere(QStringLiteral("ConvEnceFat"), {linha({{"CodEmpresa", e},
                                                            {"TipoPedido", t},
                                                            {"CodPedido", d},
                                                            {"Convenio", QStringLiteral("0003")},
                                                            {"Matricula", QStringLiteral("1")}})});
        banco.Insere(QStringLiteral("ParcPedC"), {linha({{"CodEmpresa", e}, {"TipoPedido", t}, {"CodPedido", d}})});
        banco.Insere(QStringLiteral("LoteMovBaixa"), {linha({{"CodEmpresa", e},
                                                             {"TipoMov", t},
                                                             {"Documento", d},
                                                             {"CodProd", QStringLiteral("000001")},
                                                             {"CodLote", QStringLiteral("L1")}})});
        // The rows above are just data until the closing record holds an order. Company, type and
        // code here must match them, since they are what identifies the order's documents.
        auto pedido = std::make_unique<TPedido>();
        pedido->SetCodEmpresa(e);
        pedido->SetTipoDav(t);
        pedido->SetCodigo(d);
        pedido->SetCodCliente(c);
        enc().SetPedido(std::move(pedido));
    }

    // A Farmácia Popular prescription for the coupon, paid through agreement 0005. The
    // caller uninstalls it (Contexto().InstalaFarmaciaPopular(nullptr)) when done.
    void ReceitaFarmaciaPopular()
    {
        // Only the settings and the prescription are prepared here. The test still has to flag its
        // items and add agreement 0005 with Convenio() as a payment.
        params().ParaCad.ControlaFarmaciaPopular = true;
        params().ParaCad.ConvenioFarmacia = QStringLiteral("0005");
        auto fp = std::make_unique<TFarmaciaPopular>();
        fp->DataReceita = QStringLiteral("01/03/2024");
        fp->CpfPaciente = QStringLiteral("123.456.789-01"); // with its mask, as typed
        fp->NumeroAutorizacao = QStringLiteral("AUT1");
        // Ownership passes to the shared context, which outlives the fixture; destroying the
        // fixture does not remove the prescription.
        Contexto().InstalaFarmaciaPopular(std::move(fp));
    }

    // Every row of every table of the database, for "nothing changed" checks.
    std::map<QString, Linhas> Fotografia()
    {
        // Column lists are collected first, per table and in field order, and the tables are read
        // afterwards. Taking the names from the catalogue means that a table added to the schema
        // is covered without a change here.
        std::map<QString, QStringList> colunas;
        // The catalogue pads its names with blanks, hence the trim. The conditions leave out
        // system tables and views, and a null system flag counts as a user table.
        Consulta q(
            banco.con(),
            QStringLiteral(
                "select trim(f.RDB$RELATION_NAME) as T, trim(f.RDB$FIELD_NAME) as C from RDB$RELATION_FIELDS f join "
                "RDB$RELATIONS r on r.RDB$RELATION_NAME = f.RDB$RELATION_NAME where coalesce(r.RDB$SYSTEM_FLAG, 0) = 0 "
                "and r.RDB$VIEW_BLR is null order by f.RDB$RELATION_NAME, f.RDB$FIELD_POSITION"));
        for (q.Abre(); !q.Eof(); q.Proximo())
            colunas[q.CampoPorNome(QStringLiteral("T")).Texto()] << q.CampoPorNome(QStringLiteral("C")).Texto();
        std::map<QString, Linhas> foto;
        // MARCA is skipped, so a change in it goes unnoticed by snapshot comparisons. An empty
        // table still gets an entry, so a row that appears in it later shows up as a difference.
        for (const auto& [tabela, cols] : colunas)
            if (tabela != u"MARCA")
                foto[tabela] = Le(tabela, cols);
        return foto;
    }
};

// The rows the cancellation marks rather than removes are checked on their own.
inline void ComparaSemMarcas(std::map<QString, Linhas> antes, std::map<QString, Linhas> depois,
                             const std::vector<const char*>& outrasMarcadas = {})
{
    // Names must be in capitals, as Firebird stores unquoted names and as Fotografia() returns
    // them. A name in another case would erase nothing and leave its table in the comparison. Both
    // maps are taken by value, so erasing does not alter the caller's snapshots.
    std::vector<const char*> marcadas{"ENCERRA", "VENDPDV"};
    marcadas.insert(marcadas.end(), outrasMarcadas.begin(), outrasMarcadas.end());
    for (const char* marcada : marcadas) {
        antes.erase(QString::fromLatin1(marcada));
        depois.erase(QString::fromLatin1(marcada));
    }
    // Walks the tables of antes; one present only in depois would not be compared, which cannot
    // matter while both snapshots come from the same schema. EXPECT_EQ lets the loop go on, so a
    // single run names all the tables that differ.
    for (const auto& [tabela, linhas] : antes)
        EXPECT_EQ(depois[tabela], linhas) << tabela.toStdString();
}

} // namespace sql::teste
