/*
 * Stores each printed document's note as one percent-encoded line in the settings file and reads
 * the lines back in the order of printing. Writing goes from TextoNota through Codifica, reading
 * from Decodifica through NotaDe, so a field added on one side needs its counterpart on the other.
 * A caller takes a key from ProximaChaveNota, writes the note under it, and writes again under the
 * same key when the note changes. The file holds all the state.
 */
#include "core/controle/NotaDocumento.h"

#include "core/config/LogPassos.h"
#include "platform/BaseFolder.h"
#include "platform/WinIniFile.h"

#include <QtCore/QMap>
#include <QtCore/QStringList>
#include <QtCore/QUrl>

#include <algorithm>

namespace {

const QString kSecaoNotas = QStringLiteral("DOCUMENTOS_ANOTADOS");
const QString kPrefixoNota = QStringLiteral("D");
const QString kChaveOperacao = QStringLiteral("OPERACAO");
const QString kFormatoDiaNota = QStringLiteral("yyyyMMdd");
const QString kFormatoRelogio = QStringLiteral("yyyyMMddHHmmss");
// A minimum width only: number 10000 gives "D10000", which is still read and sorted properly,
// because keys are compared by number.
constexpr int kDigitosChave = 4;

plataforma::WinIniFile IniNotas()
{
    return plataforma::WinIniFile(plataforma::CaminhoBase(QStringLiteral("VorpaneECF.Ini")));
}

// "D0001" -> 1; 0 for any other key of the section.
int NumeroChave(const QString& chave)
{
    // The OPERACAO key lives in the same section and gives 0 here, which is how the readers of
    // notes pass over it.
    bool ok = false;
    const int numero = chave.startsWith(kPrefixoNota) ? chave.mid(kPrefixoNota.size()).toInt(&ok) : 0;
    return ok ? numero : 0;
}

QString TextoValor(double v)
{
    return QString::number(v, 'f', 2);
}

// Indexed by the enum's value, so the letters must keep the order of TContadorDocumento.
const char kContadores[] = {'N', 'R', 'C'}; // GNF, GRG, CDC

QString TextoContador(TContadorDocumento c)
{
    return QString(QLatin1Char(kContadores[int(c)]));
}

// An unknown or missing letter falls back to GNF, the default a note starts with.
TContadorDocumento ContadorDe(const QString& texto)
{
    for (int i = 0; i < 3; ++i)
        if (texto == QLatin1Char(kContadores[i]))
            return TContadorDocumento(i);
    return TContadorDocumento::GNF;
}

// One row as "COO,GNF,GRG,CDC,date,time".
QString TextoDocumento(const TDemaisDocumentos& d)
{
    return QStringList{QString::number(d.COO),
                       QString::number(d.GNF),
                       QString::number(d.GRG),
                       QString::number(d.CDC),
                       d.DataFinalEmissao.toString(kFormatoDiaNota),
                       d.HoraFinalEmissao}
        .join(u',');
}

// Exactly six parts are required, so a comma inside the time text would make the row unreadable.
// The denomination is not in the row; it comes from the note.
std::optional<TDemaisDocumentos> DocumentoDe(const QString& texto, const QString& denominacao)
{
    const QStringList c = texto.split(u',');
    if (c.size() != 6)
        return std::nullopt;
    TDemaisDocumentos d;
    d.COO = c.at(0).toInt();
    d.GNF = c.at(1).toInt();
    d.GRG = c.at(2).toInt();
    d.CDC = c.at(3).toInt();
    d.DataFinalEmissao = QDate::fromString(c.at(4), kFormatoDiaNota);
    d.HoraFinalEmissao = c.at(5);
    d.Denominacao = denominacao;
    return d;
}

using Campos = QList<std::pair<QString, QString>>;

// Encoding the values keeps '=', '&', ';' and ',' out of them, so the separators stay unambiguous:
// "a&b" is stored as "a%26b". A settlement's text, with its own '&', nests the same way. Names are
// not encoded and must be plain.
QString Codifica(const Campos& campos)
{
    QStringList partes;
    for (const auto& [nome, valor] : campos)
        partes << nome + u'=' + QString::fromLatin1(QUrl::toPercentEncoding(valor));
    return partes.join(u'&');
}

// Only the first '=' separates name from value, and a name that appears twice keeps its last
// value.
QMap<QString, QString> Decodifica(const QString& texto)
{
    QMap<QString, QString> campos;
    for (const QString& parte : texto.split(u'&', Qt::SkipEmptyParts))
        campos.insert(parte.section(u'=', 0, 0), QUrl::fromPercentEncoding(parte.section(u'=', 1).toLatin1()));
    return campos;
}

// These fields sit flat beside the note's own, so their names must differ from those in TextoNota:
// "data" and "valor" here, "dia" and "pago" there.
Campos CamposCaixa(const TSangriaSuprimento& s)
{
    return {
        {QStringLiteral("usuario"), s.GetUsuario()}, {QStringLiteral("data"), s.GetData().toString(kFormatoDiaNota)},
        {QStringLiteral("hora"), s.GetHora()},       {QStringLiteral("valor"), TextoValor(s.GetValor())},
        {QStringLiteral("dc"), s.GetDebCred()},      {QStringLiteral("liberador"), s.GetLiberador()},
        {QStringLiteral("motivo"), s.GetMotivo()},   {QStringLiteral("operador"), s.GetCodOper()}};
}

TSangriaSuprimento CaixaDe(const QMap<QString, QString>& c)
{
    TSangriaSuprimento s;
    s.SetUsuario(c.value(QStringLiteral("usuario")));
    s.SetData(QDate::fromString(c.value(QStringLiteral("data")), kFormatoDiaNota));
    s.SetHora(c.value(QStringLiteral("hora")));
    s.SetValor(c.value(QStringLiteral("valor")).toDouble());
    s.SetDebCred(c.value(QStringLiteral("dc")));
    s.SetLiberador(c.value(QStringLiteral("liberador")));
    s.SetMotivo(c.value(QStringLiteral("motivo")));
    s.SetCodOper(c.value(QStringLiteral("operador")));
    return s;
}

QString TextoNota(const TNotaDocumento& n)
{
    Campos campos{{QStringLiteral("denominacao"), n.denominacao},
                  {QStringLiteral("contador"), TextoContador(n.contador)},
                  {QStringLiteral("coo"), QString::number(n.cooAntes)},
                  {QStringLiteral("numero"), QString::number(n.numeroAntes)},
                  {QStringLiteral("dia"), n.dia.toString(kFormatoDiaNota)},
                  {QStringLiteral("descricao"), n.dados.descricao},
                  {QStringLiteral("meio"), n.dados.meioPagamento},
                  {QStringLiteral("pago"), TextoValor(n.dados.valorPagamento)}};
    // Optional fields are left out when empty; the reader gets an empty text or an invalid time
    // for them, which is the same state.
    if (!n.dados.liquidacao.isEmpty())
        campos.append({QStringLiteral("liquidacao"), n.dados.liquidacao});
    if (!n.dados.recibo.isEmpty())
        campos.append({QStringLiteral("recibo"), n.dados.recibo});
    if (n.relogioAntes.isValid())
        campos.append({QStringLiteral("relogio"), n.relogioAntes.toString(kFormatoRelogio)});
    if (n.agoraAntes.isValid())
        campos.append({QStringLiteral("agora"), n.agoraAntes.toString(kFormatoRelogio)});
    if (n.dados.caixa) {
        campos.append({QStringLiteral("caixa"), QStringLiteral("S")});
        campos.append(CamposCaixa(*n.dados.caixa));
    }
    // Written even when the list is empty, because the presence of "impressos" is what tells the
    // reader that the printer answered.
    if (n.terminada) {
        QStringList documentos;
        for (const TDemaisDocumentos& d : n.documentos)
            documentos << TextoDocumento(d);
        campos.append({QStringLiteral("impressos"), documentos.join(u';')});
    }
    return Codifica(campos);
}

std::optional<TNotaDocumento> NotaDe(const QString& chave, const QString& texto)
{
    const QMap<QString, QString> c = Decodifica(texto);
    TNotaDocumento n;
    n.chave = chave;
    n.denominacao = c.value(QStringLiteral("denominacao"));
    n.contador = ContadorDe(c.value(QStringLiteral("contador")));
    n.cooAntes = c.value(QStringLiteral("coo")).toInt();
    n.numeroAntes = c.value(QStringLiteral("numero")).toInt();
    n.dia = QDate::fromString(c.value(QStringLiteral("dia")), kFormatoDiaNota);
    n.dados.descricao = c.value(QStringLiteral("descricao"));
    n.dados.meioPagamento = c.value(QStringLiteral("meio"));
    n.dados.valorPagamento = c.value(QStringLiteral("pago")).toDouble();
    n.dados.liquidacao = c.value(QStringLiteral("liquidacao"));
    n.dados.recibo = c.value(QStringLiteral("recibo"));
    n.relogioAntes = QDateTime::fromString(c.value(QStringLiteral("relogio")), kFormatoRelogio);
    n.agoraAntes = QDateTime::fromString(c.value(QStringLiteral("agora")), kFormatoRelogio);
    // Only the denomination and the day are indispensable; missing counters and amounts read as 0.
    if (n.denominacao.isEmpty() || !n.dia.isValid())
        return std::nullopt;
    // The flag tells a note with a cash record from one without, which blank cash fields alone
    // could not.
    if (c.value(QStringLiteral("caixa")) == u"S")
        n.dados.caixa = CaixaDe(c);
    n.terminada = c.contains(QStringLiteral("impressos"));
    // One malformed row rejects the whole note, so a partial list is never taken for all that was
    // printed.
    for (const QString& t : c.value(QStringLiteral("impressos")).split(u';', Qt::SkipEmptyParts)) {
        const std::optional<TDemaisDocumentos> d = DocumentoDe(t, n.denominacao);
        if (!d)
            return std::nullopt;
        n.documentos << *d;
    }
    return n;
}

} // namespace

QList<TNotaDocumento> LeNotasDocumentos()
{
    const plataforma::WinIniFile ini = IniNotas();
    QStringList chaves = ini.ReadSection(kSecaoNotas);
    chaves.removeIf([](const QString& c) { return NumeroChave(c) <= 0; });
    // Sorted by number, since as text "D10000" would come before "D9999".
    std::sort(chaves.begin(), chaves.end(),
              [](const QString& a, const QString& b) { return NumeroChave(a) < NumeroChave(b); });
    QList<TNotaDocumento> notas;
    for (const QString& chave : chaves) {
        const QString texto = ini.ReadString(kSecaoNotas, chave);
        if (const std::optional<TNotaDocumento> nota = NotaDe(chave, texto))
            notas << *nota;
        else
            EscreveLog(QStringLiteral("Documento anotado ilegível em [%1] %2: %3").arg(kSecaoNotas, chave, texto));
    }
    return notas;
}

QString ProximaChaveNota()
{
    // Unreadable notes count too, so their keys are not given out again. With D0001 and D0007
    // present the result is D0008; with none, D0001. Nothing is reserved: a second call before the
    // note is written returns the same key.
    int ultima = 0;
    for (const QString& chave : IniNotas().ReadSection(kSecaoNotas))
        ultima = std::max(ultima, NumeroChave(chave));
    return kPrefixoNota + QString::number(ultima + 1).rightJustified(kDigitosChave, u'0');
}

// Replaces whatever the key held, so the same call creates a note and later completes it.
void EscreveNotaDocumento(const TNotaDocumento& nota)
{
    IniNotas().WriteString(kSecaoNotas, nota.chave, TextoNota(nota));
}

void ApagaNotaDocumento(const QString& chave)
{
    plataforma::WinIniFile ini = IniNotas();
    // Clearing a key that is already gone does nothing, so it may be repeated.
    if (ini.ValueExists(kSecaoNotas, chave))
        ini.DeleteKey(kSecaoNotas, chave);
}

QString LeOperacaoAnotada()
{
    // One encoded text, not a list of fields, so it is decoded whole and does not go through
    // Decodifica.
    return QUrl::fromPercentEncoding(IniNotas().ReadString(kSecaoNotas, kChaveOperacao).toLatin1());
}

void ApagaOperacaoAnotada()
{
    plataforma::WinIniFile ini = IniNotas();
    if (ini.ValueExists(kSecaoNotas, kChaveOperacao))
        ini.DeleteKey(kSecaoNotas, kChaveOperacao);
}
