/*
 * Keeps the back office's table set as fixed data and builds the tag names of its index files.
 * Each row gives a name, a folder and an index count and, where they differ from the defaults, the
 * opening condition and the extra index tied to PediPDV. The count and TagIndice go together: a
 * count of 2 stands for the tags numbered 1 and 2.
 */
#include "data/exchange/ConjuntoTabelas.h"

// The list is built on the first call and lives until the program ends, so a caller may keep the
// reference. Paramet has to stay ahead of PedidoC, HistVal and LoteEnt, whose opening depends on
// its columns.
const QList<TDescricaoTabela>& TabelasRetaguarda()
{
    using A = TAberturaTabela;
    // Fields left out of a row take the struct's defaults, Sempre and no extra index. PedidoC
    // spells out Sempre just to reach the fifth field: with PediPDV its 5 indices become 6.
    static const QList<TDescricaoTabela> tabelas = {
        {QStringLiteral("Empresa"), QString(), 0},
        {QStringLiteral("Paramet"), QString(), 0},
        {QStringLiteral("ParamECF"), QString(), 0},
        {QStringLiteral("GetConfi"), QStringLiteral("FAT\\"), 0},
        {QStringLiteral("Produto"), QStringLiteral("FAT\\"), 4},
        {QStringLiteral("ProdGru"), QStringLiteral("FAT\\"), 2},
        {QStringLiteral("SubGrup"), QStringLiteral("FAT\\"), 2},
        {QStringLiteral("CadUsua"), QStringLiteral("FAT\\"), 1},
        {QStringLiteral("Cliente"), QStringLiteral("FAT\\"), 4},
        {QStringLiteral("Cidades"), QStringLiteral("FAT\\"), 3},
        {QStringLiteral("VendEnd"), QStringLiteral("FAT\\"), 3},
        {QStringLiteral("PedidoC"), QStringLiteral("FAT\\"), 5, A::Sempre, true},
        {QStringLiteral("PedidoI"), QStringLiteral("FAT\\"), 1},
        {QStringLiteral("MvGeral"), QStringLiteral("FAT\\"), 2},
        {QStringLiteral("Encerra"), QStringLiteral("FAT\\"), 2},
        {QStringLiteral("Vendas"), QStringLiteral("FAT\\"), 2},
        {QStringLiteral("CdUsEcf"), QStringLiteral("FAT\\"), 1},
        {QStringLiteral("EnceOld"), QStringLiteral("FAT\\"), 2},
        {QStringLiteral("VendOld"), QStringLiteral("FAT\\"), 2},
        {QStringLiteral("Validad"), QStringLiteral("FAT\\"), 4},
        {QStringLiteral("Conveni"), QStringLiteral("FAT\\"), 2},
        {QStringLiteral("CardAdm"), QStringLiteral("FAT\\"), 1},
        {QStringLiteral("ServCDL"), QStringLiteral("FAT\\"), 1},
        {QStringLiteral("HistVal"), QStringLiteral("FAT\\"), 2, A::ComContValid},
        {QStringLiteral("LoteEnt"), QStringLiteral("FAT\\"), 2, A::ComContValid},
        {QStringLiteral("Fornece"), QStringLiteral("FAT\\"), 3},
        {QStringLiteral("CondPag"), QStringLiteral("FAT\\"), 2},
        {QStringLiteral("DocuPag"), QStringLiteral("PAG\\"), 5},
        {QStringLiteral("MoviPag"), QStringLiteral("PAG\\"), 5},
        {QStringLiteral("RegSaid"), QStringLiteral("LIV\\"), 2, A::SeArquivoExiste},
        {QStringLiteral("SaldosC"), QStringLiteral("CXA\\"), 1},
        {QStringLiteral("SaldosT"), QStringLiteral("CXA\\"), 2},
        {QStringLiteral("Movimen"), QStringLiteral("CXA\\"), 5},
        {QStringLiteral("DocuRec"), QStringLiteral("REC\\"), 7},
        {QStringLiteral("MoviRec"), QStringLiteral("REC\\"), 4},
        {QStringLiteral("Feriado"), QStringLiteral("REC\\"), 1},
        {QStringLiteral("Bancos"), QStringLiteral("REC\\"), 1},
        {QStringLiteral("PreTerc"), QStringLiteral("BAN\\"), 3},
        {QStringLiteral("CfgLeit"), QStringLiteral("BAN\\"), 1},
        {QStringLiteral("OrcCabe"), QStringLiteral("TLM\\"), 4},
        {QStringLiteral("OrcItem"), QStringLiteral("TLM\\"), 1},
        {QStringLiteral("ParPost"), QStringLiteral("PST\\"), 0, A::ComPosto},
        {QStringLiteral("FarmPopC"), QStringLiteral("FAT\\"), 0, A::ComFarmaciaPopular},
        {QStringLiteral("FarmPopI"), QStringLiteral("FAT\\"), 0, A::ComFarmaciaPopular},
    };
    return tabelas;
}

QString TagIndice(const QString& tabela, int numero)
{
    // Seven characters and one digit fill the 8 of a DOS file name; the highest count in the list
    // is 7, DocuRec's. The cut would give FarmPopC and FarmPopI the same tag, which does not
    // matter while both have 0 indices.
    return tabela.left(7) + QString::number(numero);
}
