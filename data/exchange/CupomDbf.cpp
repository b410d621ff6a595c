/*
 * Builds the key values of a coupon and finds its rows in the closing and item tables. The two
 * locate functions move the shared cursors of those tables, and DonoEncerraAtual and
 * CupomDaLinhaEncerra then read whatever row is current, so a successful LocalizaEncerra has to
 * come first. The owner read that way is compared with the coupon before its row is trusted as the
 * coupon's own.
 */
#include "data/exchange/CupomDbf.h"

#include "core/config/Contexto.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/interfaces/classZuvImp.h"
#include "data/exchange/ColunasDbf.h"
#include "data/exchange/IdentidadePdv.h"
#include "data/exchange/TabelaAberta.h"
#include "data/exchange/uDmDBF.h"

TCupomDbf CupomAtual(TDmDBF& dm)
{
    TCupomDbf c;
    TZuvImp& impressora = *ImpressoraFiscal();
    impressora.RetornaCOO(c.coo);
    QString numeroEcf;
    impressora.RetornaNumeroECF(numeroEcf);
    c.maquina = MaquinaDbf(numeroEcf);
    c.data = impressora.DataMovimento();
    c.pdv = Funcoes()->FormataNumeroZeros(dm.Pdv(), 4);
    c.pdvCurto = ParamsEcf()->LocalConfig.PDV;
    c.letra = LetraPdv(dm.Pdv());
    c.documento = CodigoDocumentoPdv(dm.Pdv(), c.coo);
    return c;
}

// Date and machine come from the row instead of the printer, while the coupon number is the
// caller's and is not compared with the row's.
TCupomDbf CupomDaLinhaEncerra(TDmDBF& dm, const QString& coo)
{
    const dbf::CursorDbf& e = dm.TabelaEncerra()->Cursor();
    TCupomDbf c;
    c.coo = coo;
    c.maquina = Texto(e, "Maquina");
    c.data = e.Valor(QStringLiteral("DTMOVIMEN")).toDate();
    c.pdv = Funcoes()->FormataNumeroZeros(dm.Pdv(), 4);
    c.pdvCurto = ParamsEcf()->LocalConfig.PDV;
    c.letra = LetraPdv(dm.Pdv());
    c.documento = CodigoDocumentoPdv(dm.Pdv(), c.coo);
    return c;
}

QString NumeroItemDbf(int indice)
{
    // Position 0 gives "001" and 11 gives "012". The 3 is a minimum width, so position 999 would
    // give four digits.
    return QStringLiteral("%1").arg(indice + 1, 3, 10, QLatin1Char('0'));
}

bool LocalizaEncerra(TDmDBF& dm, const QString& pdv, const QString& coo)
{
    TTabelaAberta& t = *dm.TabelaEncerra();
    // The key below is built for the active tag, so the tag is set before the search; the table
    // keeps it afterwards.
    t.AtivaTag(dm.TagEncerra());
    dbf::CursorDbf& c = t.Cursor();
    return c.Busca(c.ChaveDasColunas({{QStringLiteral("PDV"), pdv}, {QStringLiteral("CUPOM"), coo}}));
}

bool LocalizaItemVenda(TDmDBF& dm, const QString& pdv, const QString& coo, const QString& item, const QString& produto)
{
    TTabelaAberta& t = *dm.TabelaVendas();
    t.AtivaTag(dm.TagVendas());
    dbf::CursorDbf& c = t.Cursor();
    dbf::Valores chave = {{QStringLiteral("PDV"), pdv}, {QStringLiteral("CUPOM"), coo}};
    if (!item.isEmpty())
        chave.append({QStringLiteral("ITEM"), item});
    // A product given without an item is ignored, because the key columns must follow one another
    // from the left: PDV, CUPOM, ITEM, PRODUTO.
    if (!item.isEmpty() && !produto.isEmpty())
        chave.append({QStringLiteral("PRODUTO"), produto});
    return c.Busca(c.ChaveDasColunas(chave));
}

TDonoCupomDbf DonoEncerraAtual(TDmDBF& dm)
{
    const dbf::CursorDbf& c = dm.TabelaEncerra()->Cursor();
    return {c.Valor(QStringLiteral("DTMOVIMEN")).toDate(), Texto(c, "Maquina").trimmed(), Sim(c, "Flag")};
}

bool TDonoCupomDbf::DoCupom(const TCupomDbf& cupom) const
{
    // Both machine numbers are compared without outer blanks, so padding alone does not make the
    // row another coupon's.
    return data == cupom.data && maquina == cupom.maquina.trimmed();
}

QString TDonoCupomDbf::MotivoRecusa(const TCupomDbf& cupom) const
{
    const QString dia = data.isValid() ? data.toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("sem data");
    const QString numeroMaquina = maquina.isEmpty() ? QStringLiteral("sem número") : maquina;
    // The five values go in with one arg call, so a percent sign inside a value is not taken for a
    // placeholder.
    return QStringLiteral("O cupom %1 do PDV %2 já está gravado nas tabelas: movimento de %3, máquina %4, %5.\r"
                          "Nada deste cupom foi gravado sobre ele. Cancele o cupom aberto na impressora.\r"
                          "Favor incrementar o número do PDV no sistema de configurações.")
        .arg(cupom.coo, cupom.pdv, dia, numeroMaquina,
             fechado ? QStringLiteral("encerrado") : QStringLiteral("aberto"));
}
