/*
 * Turns each register set of a collection into a signed, fixed-width text file in the fiscal-files
 * folder. GravaArquivos takes the sets one by one, settles what happens to a file that already has
 * the name, and hands the set on to GravaUm. There a TArquivoFiscal collects the lines in memory:
 * R01 first, then the lists R02 to R07, whose lines repeat identification fields taken from R01.
 * Nothing of the new file reaches disk before the final Grava. An ErroArquivoFiscal passes up
 * through the callers, which put a moved file back and add the names of files already written.
 */
#include "fiscal/ArquivosAnexoVI.h"

#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/config/Relogio.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/interfaces/ClassAnexoVI.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/classEmpresa.h"
#include "fiscal/ArquivoFiscal.h"
#include "fiscal/CamposFiscais.h"
#include "fiscal/Filial.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

namespace fiscal {

namespace {

// Letter set for the cancellation and reversal marks of R04, R05 and R07. Adiciona refuses a mark
// outside it, so a new one must be added here first.
const QString kSN = QStringLiteral("SNP");

// The three R01 fields that every later record repeats.
struct Identificacao {
    Campo serie, mf, modelo;
};

// Uses the same sources and widths as the matching fields of EscreveR01; the two must change
// together, or later records would no longer carry the identification their R01 shows. The trio
// takes 20 + 1 + 20 = 41 characters, so after the three-letter code the next field of R02 to R07
// starts at position 45.
Identificacao IdentificacaoDe(const TR01& r01)
{
    return {{QStringLiteral("número de série"), 20, XAparado(r01.NumSerie, 20)},
            {QStringLiteral("MF adicional"), 1, XAparado(r01.MFAdicional, 1)},
            {QStringLiteral("modelo"), 20, XAparado(r01.Modelo, 20)}};
}

// Builds its identification itself, because tipo de ECF and marca stand between MF adicional and
// modelo. The ECF number has three digits here and two in the later records. The widths add up to
// 307, or 310 with the record code, which is the length GravaUm demands: widening a field means
// changing that table too.
void EscreveR01(TArquivoFiscal& a, const TR01& r)
{
    a.Adiciona(
        QStringLiteral("R01"),
        {{QStringLiteral("número de série"), 20, XAparado(r.NumSerie, 20)},
         {QStringLiteral("MF adicional"), 1, XAparado(r.MFAdicional, 1)},
         {QStringLiteral("tipo de ECF"), 7, XAparado(r.TipoECF, 7)},
         {QStringLiteral("marca"), 20, XAparado(r.Marca, 20)},
         {QStringLiteral("modelo"), 20, XAparado(r.Modelo, 20)},
         {QStringLiteral("versão do SB"), 10, XAparado(r.VersaoSB, 10)},
         {QStringLiteral("data de instalação do SB"), 8, Data(r.DataInstalacaoSB)},
         {QStringLiteral("hora de instalação do SB"), 6, Hora(r.HoraInstalacaoSB)},
         {QStringLiteral("número de ordem do ECF"), 3, Digitos(r.NumeroOrdemECF, 3)},
         {QStringLiteral("CNPJ do usuário"), 14, Digitos(r.CnpjUsuario, 14)},
         {QStringLiteral("inscrição estadual do usuário"), 14, Digitos(r.InscEstUsuario, 14)},
         {QStringLiteral("CNPJ da software house"), 14, Digitos(r.CnpjSoftwareHouse, 14)},
         {QStringLiteral("inscrição estadual da software house"), 14, Digitos(r.InscEstSoftwareHouse, 14)},
         {QStringLiteral("inscrição municipal da software house"), 14, Digitos(r.InscMunicipalSoftwareHouse, 14)},
         {QStringLiteral("razão social da software house"), 40, XAparado(r.RazaoSocialSoftwareHouse, 40)},
         {QStringLiteral("nome do aplicativo"), 40, XAparado(r.NomeAplicativo, 40)},
         {QStringLiteral("versão do aplicativo"), 10, XAparado(r.VersaoAplicativo, 10)},
         {QStringLiteral("MD5"), 32, XAparado(r.Md5Aplicativo, 32)},
         {QStringLiteral("data inicial"), 8, Data(r.DataInicial)},
         {QStringLiteral("data final"), 8, Data(r.DataFinal)},
         {QStringLiteral("versão do leiaute"), 4, XAparado(r.VersaoLeiaute, 4)}});
}

// ParametroDescontoIssqn is a flag and becomes S or N here, so it needs no letter set, unlike the
// marks copied from stored text.
void EscreveR02(TArquivoFiscal& a, const Identificacao& id, const TRelacaoReducaoZ& z)
{
    a.Adiciona(QStringLiteral("R02"), {id.serie,
                                       id.mf,
                                       id.modelo,
                                       {QStringLiteral("número de ordem do ECF"), 2, Digitos(z.NumeroOrdemECF, 2)},
                                       {QStringLiteral("CRZ"), 6, Digitos(z.CRZ, 6)},
                                       {QStringLiteral("COO"), 6, Digitos(z.COO, 6)},
                                       {QStringLiteral("CRO"), 6, Digitos(z.CRO, 6)},
                                       {QStringLiteral("data do movimento"), 8, Data(z.DataMovimento)},
                                       {QStringLiteral("data de emissão"), 8, Data(z.DataEmissao)},
                                       {QStringLiteral("hora de emissão"), 6, Hora(z.HoraEmissao)},
                                       {QStringLiteral("venda bruta diária"), 14, Valor(z.VendaBrutaDiaria, 14, 2)},
                                       {QStringLiteral("parâmetro de desconto ISSQN"), 1,
                                        z.ParametroDescontoIssqn ? QStringLiteral("S") : QStringLiteral("N")}});
}

void EscreveR03(TArquivoFiscal& a, const Identificacao& id, const TDetalheReducaoZ& d)
{
    a.Adiciona(QStringLiteral("R03"), {id.serie,
                                       id.mf,
                                       id.modelo,
                                       {QStringLiteral("número de ordem do ECF"), 2, Digitos(d.NumeroOrdemECF, 2)},
                                       {QStringLiteral("CRZ"), 6, Digitos(d.CRZ, 6)},
                                       {QStringLiteral("totalizador parcial"), 7, XAparado(d.CodigoTotalizador, 7)},
                                       {QStringLiteral("valor acumulado"), 13, Valor(d.ValorAcumulado, 13, 2)}});
}

// The marks for discount type, surcharge type, cancellation and order of application go in as
// stored, with no XAparado to pad them. An empty mark does not fill its one character and a letter
// outside the set is not accepted; either refuses the line, and with it the whole file.
void EscreveR04(TArquivoFiscal& a, const Identificacao& id, const TDadosCupomFiscal& c)
{
    a.Adiciona(QStringLiteral("R04"),
               {id.serie,
                id.mf,
                id.modelo,
                {QStringLiteral("número de ordem do ECF"), 2, Digitos(c.NumeroOrdemECF, 2)},
                {QStringLiteral("CCF"), 6, Digitos(c.CCF, 6)},
                {QStringLiteral("COO"), 6, Digitos(c.COO, 6)},
                {QStringLiteral("data do movimento"), 8, Data(c.DataMovimento)},
                {QStringLiteral("subtotal"), 14, Valor(c.SubTotal, 14, 2)},
                {QStringLiteral("desconto"), 13, Valor(c.Desconto, 13, 2)},
                {QStringLiteral("tipo do desconto"), 1, c.TipoDesconto, QStringLiteral("VP")},
                {QStringLiteral("acréscimo"), 13, Valor(c.Acrescimo, 13, 2)},
                {QStringLiteral("tipo do acréscimo"), 1, c.TipoAcrescimo, QStringLiteral("VP")},
                {QStringLiteral("total líquido"), 14, Valor(c.TotalLiquido, 14, 2)},
                {QStringLiteral("cancelamento"), 1, c.Cancelamento, kSN},
                {QStringLiteral("acréscimo cancelado"), 13, Valor(c.AcrescimoCancelado, 13, 2)},
                {QStringLiteral("ordem de aplicação"), 1, c.OrdemAplicacao, QStringLiteral("AD")},
                {QStringLiteral("nome do adquirente"), 40, XAparado(c.NomeAdquirente, 40)},
                {QStringLiteral("CPF/CNPJ do adquirente"), 14, XAparado(c.CpfCnpjAdquirente, 14)}});
}

// Item lines carry their own scale. The quantities use q decimals; the unit price, the cancelled
// value and the cancelled surcharge use p; discount, surcharge and net total stay at two. The last
// two fields state q and p, so a reader can place the decimals again.
void EscreveR05(TArquivoFiscal& a, const Identificacao& id, const TDetalheCupomFiscal& i)
{
    // Both scales must be a single digit, as each ends up in a field of width 1. With q = 3 and p
    // = 2 the line ends in 32.
    const int q = i.CasasDecimaisQuantidade;
    const int p = i.CasasDecimaisValorUnitario;
    a.Adiciona(QStringLiteral("R05"),
               {id.serie,
                id.mf,
                id.modelo,
                {QStringLiteral("número de ordem do ECF"), 2, Digitos(i.NumeroOrdemECF, 2)},
                {QStringLiteral("COO"), 6, Digitos(i.COO, 6)},
                {QStringLiteral("CCF"), 6, Digitos(i.CCF, 6)},
                {QStringLiteral("número do item"), 3, Digitos(i.NumeroItem, 3)},
                {QStringLiteral("código do produto"), 14, XAparado(i.CodProd, 14)},
                {QStringLiteral("descrição"), 100, XAparado(i.Descricao, 100)},
                {QStringLiteral("quantidade"), 7, Valor(i.Quantidade, 7, q)},
                {QStringLiteral("unidade"), 3, XAparado(i.Unidade, 3)},
                {QStringLiteral("valor unitário"), 8, Valor(i.ValorUnitario, 8, p)},
                {QStringLiteral("desconto"), 8, Valor(i.Desconto, 8, 2)},
                {QStringLiteral("acréscimo"), 8, Valor(i.Acrescimo, 8, 2)},
                {QStringLiteral("total líquido"), 14, Valor(i.TotalLiquido, 14, 2)},
                {QStringLiteral("totalizador parcial"), 7, XAparado(i.TotalizadorParcial, 7)},
                {QStringLiteral("cancelamento"), 1, i.Cancelamento, kSN},
                {QStringLiteral("quantidade cancelada"), 7, Valor(i.QuantidadeCancelada, 7, q)},
                {QStringLiteral("valor cancelado"), 13, Valor(i.ValorCancelado, 13, p)},
                {QStringLiteral("acréscimo cancelado"), 13, Valor(i.AcrescimoCancelado, 13, p)},
                {QStringLiteral("arredondamento ou truncamento"), 1, i.ArredondamentoTruncamento, QStringLiteral("AT")},
                {QStringLiteral("produção própria ou de terceiros"), 1, i.ProducaoPropria, QStringLiteral("PT")},
                {QStringLiteral("casas decimais da quantidade"), 1, Digitos(q, 1)},
                {QStringLiteral("casas decimais do valor unitário"), 1, Digitos(p, 1)}});
}

void EscreveR06(TArquivoFiscal& a, const Identificacao& id, const TDemaisDocumentos& d)
{
    a.Adiciona(QStringLiteral("R06"), {id.serie,
                                       id.mf,
                                       id.modelo,
                                       {QStringLiteral("número de ordem do ECF"), 2, Digitos(d.NumeroECF, 2)},
                                       {QStringLiteral("COO"), 6, Digitos(d.COO, 6)},
                                       {QStringLiteral("GNF"), 6, Digitos(d.GNF, 6)},
                                       {QStringLiteral("GRG"), 6, Digitos(d.GRG, 6)},
                                       {QStringLiteral("CDC"), 4, Digitos(d.CDC, 4)},
                                       {QStringLiteral("denominação"), 2, XAparado(d.Denominacao, 2)},
                                       {QStringLiteral("data final de emissão"), 8, Data(d.DataFinalEmissao)},
                                       {QStringLiteral("hora final de emissão"), 6, Hora(d.HoraFinalEmissao)}});
}

void EscreveR07(TArquivoFiscal& a, const Identificacao& id, const TDetalheMeioPagamento& m)
{
    a.Adiciona(QStringLiteral("R07"), {id.serie,
                                       id.mf,
                                       id.modelo,
                                       {QStringLiteral("número de ordem do ECF"), 2, Digitos(m.NumeroOrdemECF, 2)},
                                       {QStringLiteral("COO"), 6, Digitos(m.COO, 6)},
                                       {QStringLiteral("CCF"), 6, Digitos(m.CCF, 6)},
                                       {QStringLiteral("GNF"), 6, Digitos(m.GNF, 6)},
                                       {QStringLiteral("meio de pagamento"), 15, XAparado(m.MeioPagamento, 15)},
                                       {QStringLiteral("valor"), 13, Valor(m.Valor, 13, 2)},
                                       {QStringLiteral("estorno"), 1, m.Estorno, kSN},
                                       {QStringLiteral("valor estornado"), 13, Valor(m.ValorEstornado, 13, 2)}});
}

// Shared loop for R02 to R07. List and writer types are template parameters, so pairing a list
// with the wrong writer fails to compile. Lines keep the order of the list; nothing is sorted
// here.
template <class Lista, class Escreve>
void EscreveTodos(TArquivoFiscal& a, const Identificacao& id, const std::unique_ptr<Lista>& lista, Escreve escreve)
{
    // A null list means the set has no records of that kind; the file goes without those lines.
    if (!lista)
        return;
    for (int i = 0; i < lista->Count(); ++i)
        escreve(a, id, *lista->GetItem(i));
}

void GravaUm(const TAnexoVI& anexo, const QString& caminho)
{
    // Done before the first line is built, so a set refused further down does not leave an old
    // file under the name it was meant to take. On the move-aside path the name is already free.
    RemoveAnterior(caminho);
    // Full line lengths, record code included: R03 is 3 + 41 + 2 + 6 + 7 + 13 = 72. They are a
    // second check on the writers, since a field dropped or given another width changes the sum
    // and Adiciona raises.
    TArquivoFiscal arquivo(caminho, {{QStringLiteral("R01"), 310},
                                     {QStringLiteral("R02"), 101},
                                     {QStringLiteral("R03"), 72},
                                     {QStringLiteral("R04"), 191},
                                     {QStringLiteral("R05"), 268},
                                     {QStringLiteral("R06"), 84},
                                     {QStringLiteral("R07"), 106}});
    EscreveR01(arquivo, *anexo.R01);
    const Identificacao id = IdentificacaoDe(*anexo.R01);
    // Records are grouped by kind, all R02 lines before the first R03 and so on. What ties them
    // together is the numbers they carry, not their place in the file.
    EscreveTodos(arquivo, id, anexo.R02, EscreveR02);
    EscreveTodos(arquivo, id, anexo.R03, EscreveR03);
    EscreveTodos(arquivo, id, anexo.R04, EscreveR04);
    EscreveTodos(arquivo, id, anexo.R05, EscreveR05);
    EscreveTodos(arquivo, id, anexo.R06, EscreveR06);
    EscreveTodos(arquivo, id, anexo.R07, EscreveR07);
    // Everything up to here stayed in memory, so a bad field in the last R07 still means that no
    // new file was begun.
    arquivo.Grava();
}

// Only a file counts: anything else of that name fails at the write as before.
bool MantemExistente(const QString& pasta, const QString& nome, ArquivoExistente existente)
{
    if (existente != ArquivoExistente::Pergunta || !QFileInfo(pasta + nome).isFile())
        return false;
    // True means keep. Only an explicit yes replaces the file; a question closed in another way
    // leaves it where it is.
    return MostraMensagem(
               QStringLiteral("O arquivo \"%1\" já existe na pasta \"%2\".\rDeseja substituí-lo?").arg(nome, pasta),
               mtConfirmacao, mbSimNao)
           != mrSim;
}

// A folder of its own for the file that must leave its name to the Z's: named for the
// moment, with a number after it when that one holds the name too. Its name inside the
// fiscal-files folder.
QString PastaAfastada(const QString& pasta, const QString& nome)
{
    const QString base = QStringLiteral("Anterior_") + Relogio().Agora().toString(QStringLiteral("yyyyMMdd_hhmmss"));
    QString destino = base + u'/';
    // Looks for the file, not the folder: a folder of the same second that lacks this name is
    // reused, and a clash gives the base with _2, then _3.
    for (int n = 2; QFileInfo::exists(pasta + destino + nome); ++n)
        destino = base + u'_' + QString::number(n) + u'/';
    // mkpath also succeeds when the folder exists, which the reuse above depends on.
    if (!QDir().mkpath(pasta + destino))
        throw ErroArquivoFiscal(QStringLiteral("O arquivo %1 não foi gerado:\ro arquivo anterior, de mesmo nome, "
                                               "não pôde ser movido: a pasta %2 não pôde ser criada.")
                                    .arg(nome, destino)
                                    .toStdString());
    return destino;
}

QByteArray Conteudo(const QString& caminho)
{
    QFile arquivo(caminho);
    return arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll() : QByteArray();
}

// The Z's file under its day's name. A different file that held the name is moved aside
// first, and put back if the Z's cannot be written; the same file again leaves nothing aside.
// Where the one before went, named inside the fiscal-files folder; empty when nothing went.
QString GravaAfastandoAnterior(const TAnexoVI& anexo, const QString& pasta, const QString& nome)
{
    if (!QFileInfo(pasta + nome).isFile()) {
        GravaUm(anexo, pasta + nome);
        return {};
    }
    const QString afastado = PastaAfastada(pasta, nome) + nome;
    QFile anterior(pasta + nome);
    // The earlier file moves before the new one is written, since GravaUm begins by removing
    // whatever has the name. If the move fails, the method stops here without writing. The rename
    // goes through an object, not the static call, so that errorString can give the reason.
    if (!anterior.rename(pasta + afastado))
        throw ErroArquivoFiscal(QStringLiteral("O arquivo %1 não foi gerado:\ro arquivo anterior, de mesmo nome, "
                                               "não pôde ser movido para %2 (%3).")
                                    .arg(nome, afastado, anterior.errorString())
                                    .toStdString());
    try {
        GravaUm(anexo, pasta + nome);
    } catch (const ErroArquivoFiscal&) {
        // QFile::rename does not overwrite, so anything left under the name has to go before the
        // earlier file can return to it.
        QFile::remove(pasta + nome);
        QFile::rename(pasta + afastado, pasta + nome);
        // rmdir removes only an empty folder, so one that also holds another set's earlier file
        // stays.
        QDir(pasta).rmdir(QFileInfo(afastado).path());
        throw;
    }
    // Whole contents are compared, signature line included, so a single differing byte keeps the
    // earlier file and reports its new place.
    if (Conteudo(pasta + afastado) != Conteudo(pasta + nome))
        return afastado;
    QFile::remove(pasta + afastado);
    QDir(pasta).rmdir(QFileInfo(afastado).path());
    return {};
}

} // namespace

// A serial shorter than 14 characters goes in whole; one of 20 loses its first 6. Sets that agree
// in prefix, these characters and date share a name.
QString NomeArquivoAnexoVI(const TAnexoVI& anexo)
{
    return anexo.CodigoNacional + anexo.NumSerie.right(14) + anexo.Data.toString(QStringLiteral("ddMMyyyy"))
           + QStringLiteral(".txt");
}

void GravaArquivos(const TColecaoAnexoVI& colecao, ArquivoExistente existente)
{
    // Stands before the loop so that a missing branch record stops the run while the folder is
    // still untouched.
    ExigeFilial();
    // The paths below are made by plain concatenation, so this folder has to end in a separator.
    const QString pasta = Funcoes()->PastaArquivosFiscais();
    QStringList gravados;
    QStringList afastados; // where a file that held a written one's name went
    for (int i = 0; i < colecao.Count(); ++i) {
        const TAnexoVI& anexo = *colecao.GetItem(i);
        const QString nome = NomeArquivoAnexoVI(anexo);
        if (MantemExistente(pasta, nome, existente))
            continue;
        try {
            // Substitui and a Pergunta answered with yes write straight to the name. Only
            // AfastaAnterior goes through the move, where an empty answer means there is none to
            // report.
            if (existente != ArquivoExistente::AfastaAnterior) {
                GravaUm(anexo, pasta + nome);
            } else if (const QString afastado = GravaAfastandoAnterior(anexo, pasta, nome); !afastado.isEmpty()) {
                afastados << QStringLiteral("O arquivo \"%1\" que já estava na pasta foi movido para \"%2\".")
                                 .arg(nome, afastado);
            }
        } catch (const ErroArquivoFiscal& e) {
            // The error is raised again with the names of the files finished before this one.
            // Those stay on disk, and the sets after the failed one are not tried.
            QString texto = QString::fromUtf8(e.what());
            if (!gravados.isEmpty())
                texto += QStringLiteral("\rArquivos já gerados: ") + gravados.join(QStringLiteral(", "));
            throw ErroArquivoFiscal(texto.toStdString());
        }
        gravados << nome;
    }
    // Reached with an empty collection or when every set's existing file was kept: no message
    // then.
    if (gravados.isEmpty())
        return;
    QString texto =
        QStringLiteral("Arquivos Gerados na pasta \"%1\": \r%2").arg(pasta, gravados.join(QLatin1Char('\r')));
    if (!afastados.isEmpty())
        texto += QStringLiteral("\r\r") + afastados.join(QLatin1Char('\r'));
    MostraMensagem(texto, mtInformacao, mbOk);
}

} // namespace fiscal
