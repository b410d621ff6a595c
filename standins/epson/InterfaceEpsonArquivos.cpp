// The InterfaceEpson stand-in's last-Z data, rate table, day totals, readings and files.
#include "standins/epson/InterfaceEpson.h"

#include "platform/BaseFolder.h"
#include "standins/epson/ChamadaEpson.h"
#include "standins/simecf/ArquivoEstado.h"
#include "standins/simecf/ArquivosEcf.h"

#include <QtCore/QFile>
#include <QtCore/QSaveFile>

using epson::Chamada;
using epson::ExecutaNaPorta;
using epson::Numero;
using epson::Texto;
using simecf::Motivo;

namespace {

// Writes n in exactly largura digits for replies read by position. Padding goes on the left and an
// overflow loses its leading digits, so 1234567 in 6 gives 234567 and later fields keep their
// place.
QString Zeros(qint64 n, int largura)
{
    return QStringLiteral("%1").arg(n, largura, 10, QLatin1Char('0')).right(largura);
}

// The ICMS slots in table order, then the ISS ones (index 0 = slot 01).
QList<int> OrdemAliquotas(const simecf::Estado& e, bool iss)
{
    // Holds slot indexes, not rates: with slots 0 and 2 ICMS and slot 1 ISS, iss false gives 0, 2
    // and iss true gives 1.
    QList<int> ordem;
    for (int k = 0; k < e.aliquotas.size() && k < simecf::kNumAliquotas; ++k)
        if (e.aliquotas.at(k).iss == iss)
            ordem << k;
    return ordem;
}

// Returns a reference into e.memoriaFiscal, so the state passed in must outlive its use. An
// unknown CRZ is a refusal, never an empty record.
const simecf::RegistroZ& Reducao(const simecf::Estado& e, qint64 crz)
{
    for (const simecf::RegistroZ& z : e.memoriaFiscal)
        if (z.crz == crz)
            return z;
    throw simecf::Recusa(Motivo::Parametro, QStringLiteral("redução Z inexistente: %1").arg(crz));
}

// EPSON_Config_Dados_Sintegra writes this file and EPSON_Obter_Dados_MF_MFD reads it, which
// carries the company's data from one call to the other. The name is the state file's path plus a
// suffix, so it follows the state file.
QString CaminhoSintegra()
{
    return simecf::CaminhoEstado() + QStringLiteral(".sintegra-epson");
}

// The identification that closes a reading to a file: the basic software's date and time on
// the line before "MOEDA".
QStringList Cabecalho(const simecf::Estado& e)
{
    // Callers read this line by position: the nine characters of SW.BASICO put the date at 10-19,
    // followed by a blank and the time.
    const QDateTime sb = e.identidade.gravacaoSoftwareBasico;
    return {QStringLiteral("LEITURA DA MEMORIA FISCAL"), QStringLiteral("FAB:") + e.identidade.serie,
            QStringLiteral("SW.BASICO") + sb.toString(QStringLiteral("dd/MM/yyyy")) + u' '
                + sb.toString(QStringLiteral("HH:mm:ss")),
            QStringLiteral("MOEDA: REAL")};
}

} // namespace

EPSON_API EPSON_Obter_Informacao_Ultimo_Documento(char* dados)
{
    return ExecutaNaPorta(
        "EPSON_Obter_Informacao_Ultimo_Documento", {nullptr},
        [&](Chamada& c) {
            const simecf::Estado& e = c.estado;
            // With no document yet, emissao stays invalid and 14 zeros stand in for date and time.
            // The leading 00 fills positions 1-2, so that the date starts at 3 and the COO at 17.
            QDateTime emissao;
            if (!e.documentos.isEmpty())
                emissao = e.documentos.last().emissao;
            const QString quando =
                emissao.isValid() ? emissao.toString(QStringLiteral("ddMMyyyyHHmmss")) : QString(14, u'0');
            c.Responde(dados, QStringLiteral("00") + quando + Zeros(e.ultimoDocumentoCoo, 6));
        },
        true);
}

EPSON_API EPSON_Obter_Dados_Ultima_RZ(char* dados)
{
    return ExecutaNaPorta(
        "EPSON_Obter_Dados_Ultima_RZ", {nullptr},
        [&](Chamada& c) {
            const simecf::Estado& e = c.estado;
            // last() needs a non-empty list, so a printer with no Z refuses here as out of
            // sequence.
            if (e.memoriaFiscal.isEmpty())
                throw simecf::Recusa(Motivo::Sequencia, QStringLiteral("nenhuma redução Z"));
            const simecf::RegistroZ& z = e.memoriaFiscal.last();
            QString r = Zeros(z.crz, 6) + Zeros(z.coo, 6) + Zeros(z.grandeTotal, 18);
            // The first three fields take 30 characters; zeros up to 1159 put the movement date at
            // 1160-1167.
            r = r.leftJustified(1159, u'0') + z.movimento.toString(QStringLiteral("ddMMyyyy"));
            c.Responde(dados, r);
        },
        true);
}

EPSON_API EPSON_Obter_Tabela_Aliquotas(char* tabela)
{
    return ExecutaNaPorta(
        "EPSON_Obter_Tabela_Aliquotas", {nullptr},
        [&](Chamada& c) {
            const simecf::Estado& e = c.estado;
            QString r;
            // The letter follows the slot, not the place in the table: if slot 02 alone is ISS,
            // its entry comes after the ICMS ones and still starts with Sb. Entries are padded to
            // 23 characters because callers step through the table by that width.
            for (const bool iss : {false, true})
                for (const int k : OrdemAliquotas(e, iss))
                    r +=
                        (QString(iss ? u'S' : u'T') + QChar(u'a' + k) + e.aliquotas.at(k).percentual).leftJustified(23);
            c.Responde(tabela, r.leftJustified(553));
        },
        true);
}

EPSON_API EPSON_Obter_Total_JornadaEX(const char* tipo, const char* crz, char* totais)
{
    return ExecutaNaPorta(
        "EPSON_Obter_Total_JornadaEX", {tipo, crz, nullptr},
        [&](Chamada& c) {
            const QString t = Texto(tipo).trimmed();
            if (t != QLatin1String("T") && t != QLatin1String("S"))
                epson::Recusa(epson::kErroParametro, QStringLiteral("tipo de totais inválido: ") + t);
            const simecf::RegistroZ& z = Reducao(c.estado, epson::Digitos(crz));
            const bool iss = t == QLatin1String("S");
            QString r(602, u' ');
            // Takes positions counted from 1, as the header gives them, and overwrites as many
            // characters as valor has, so r stays at 602.
            const auto poe = [&r](int posicao, const QString& valor) { r.replace(posicao - 1, valor.size(), valor); };
            if (!iss) {
                poe(31, Zeros(z.totais.substituicao, 13));
                poe(44, Zeros(z.totais.isento, 13));
                poe(57, Zeros(z.totais.naoIncidencia, 13));
                poe(110, Zeros(z.totais.cancelamentos, 12));
                poe(149, Zeros(z.totais.descontos, 12));
            } else {
                // One run of 39 zeros covers the three 13-character amounts at 31, 44 and 57,
                // which are filled from the Z only for ICMS.
                poe(31, Zeros(0, 39));
                poe(110, Zeros(0, 12));
                poe(149, Zeros(0, 12));
            }
            poe(123, Zeros(0, 12));
            poe(162, Zeros(0, 12));
            poe(279, Zeros(z.grandeTotal, 17));
            int posicao = 300;
            // The order has to match EPSON_Obter_Tabela_Aliquotas, since the caller pairs rates
            // and amounts by place. An amount takes 13 of its 17 characters: the first is at
            // 300-312, the second at 317-329. A slot with no total in that Z gives zeros.
            for (const int k : OrdemAliquotas(c.estado, iss)) {
                poe(posicao, Zeros(z.totais.aliquotas.value(k), 13));
                posicao += 17;
            }
            c.Responde(totais, r);
        },
        true);
}

EPSON_API EPSON_RelatorioFiscal_Leitura_MF(const char* inicio, const char* fim, int tipo, char* buffer,
                                           const char* arquivo, int* tamanho, int tamanhoBuffer)
{
    // The temporaries made by Numero live until this whole call ends, so their constData pointers
    // hold while ExecutaNaPorta runs.
    return ExecutaNaPorta(
        "EPSON_RelatorioFiscal_Leitura_MF",
        {inicio, fim, Numero(tipo).constData(), nullptr, arquivo, nullptr, Numero(tamanhoBuffer).constData()},
        [&](Chamada& c) {
            // Kinds 16-19 are kinds 4-7 sent to a file, so 12 is taken off: 19 becomes 7, a
            // simplified reading by date, and 16 becomes 4, a full one by number.
            const int base = tipo >= 16 ? tipo - 12 : tipo;
            if (base < 4 || base > 7 || (tipo > 7 && tipo < 16) || tipo > 19)
                epson::Recusa(epson::kErroParametro, QStringLiteral("tipo de leitura inválido: %1").arg(tipo));
            const bool simplificada = base >= 6;
            const bool porData = base == 5 || base == 7;
            const QStringList leitura =
                porData
                    ? c.ecf.LeituraMemoriaFiscal(epson::Data(inicio), epson::Data(fim), simplificada)
                    : c.ecf.LeituraMemoriaFiscal(int(epson::Digitos(inicio)), int(epson::Digitos(fim)), simplificada);
            if (tipo < 16) {
                c.ecf.ImprimeLeitura(leitura);
            } else {
                const QString destino = Texto(arquivo).trimmed();
                if (destino.isEmpty())
                    epson::Recusa(epson::kErroParametro, QStringLiteral("arquivo da leitura não informado"));
                simecf::GravaTexto(plataforma::MapeiaCaminho(destino), leitura + Cabecalho(c.estado));
            }
            // The buffer takes nothing: the reading goes to paper or to the file.
            if (buffer && tamanhoBuffer > 0)
                buffer[0] = '\0';
            if (tamanho)
                *tamanho = 0;
        });
}

EPSON_API EPSON_Config_Dados_Sintegra(const char* razao, const char* endereco, const char* numero,
                                      const char* complemento, const char* bairro, const char* cidade, const char* cep,
                                      const char* uf, const char* telefone, const char* fax, const char* contato)
{
    // The order of this list is the line order of the file: EPSON_Obter_Dados_MF_MFD picks the
    // texts by index, so telefone has to stay at 8 and contato at 10. Empty texts keep their line.
    const std::initializer_list<const char*> textos = {razao, endereco, numero,   complemento, bairro, cidade,
                                                       cep,   uf,       telefone, fax,         contato};
    return ExecutaNaPorta("EPSON_Config_Dados_Sintegra", textos, [&](Chamada&) {
        QStringList linhas;
        for (const char* t : textos)
            linhas << Texto(t).trimmed();
        if (linhas.first().isEmpty())
            epson::Recusa(epson::kErroParametro, QStringLiteral("razão social vazia"));
        simecf::GravaTexto(CaminhoSintegra(), linhas);
    });
}

EPSON_API EPSON_Obter_Dados_MF_MFD(const char* inicio, const char* fim, int faixa, int reservado, int formato,
                                   int reservado2, const char* prefixo)
{
    return ExecutaNaPorta(
        "EPSON_Obter_Dados_MF_MFD",
        {inicio, fim, Numero(faixa).constData(), Numero(reservado).constData(), Numero(formato).constData(),
         Numero(reservado2).constData(), prefixo},
        [&](Chamada& c) {
            const simecf::Estado& e = c.estado;
            // faixa 2 reads inicio and fim as COO numbers and 0 reads them as dates. These
            // arguments are checked before any file is written.
            if ((faixa != 0 && faixa != 2) || (formato != 0 && formato != 2 && formato != 3)
                || Texto(prefixo).trimmed().isEmpty())
                epson::Recusa(epson::kErroParametro, QStringLiteral("faixa, formato ou destino inválido"));
            const QString base = plataforma::MapeiaCaminho(Texto(prefixo).trimmed());
            if (formato == 0) {
                // Sintegra takes just the month and year of inicio: a start on 15 March gives mes
                // 3, and fim plays no part.
                const QDate de = epson::Data(inicio);
                const QStringList dados = simecf::LeTexto(CaminhoSintegra());
                simecf::DadosSintegra d;
                d.mes = de.month();
                d.ano = de.year();
                d.razaoSocial = dados.value(0), d.endereco = dados.value(1), d.numero = dados.value(2);
                d.complemento = dados.value(3), d.bairro = dados.value(4), d.cidade = dados.value(5);
                d.cep = dados.value(6), d.telefone = dados.value(8), d.fax = dados.value(9),
                d.contato = dados.value(10);
                simecf::GravaTexto(base + QStringLiteral("_SIN.TXT"), simecf::Sintegra(e, d));
                return;
            }
            const QList<simecf::Documento> docs =
                faixa == 2 ? simecf::DocumentosPorCoo(e, int(epson::Digitos(inicio)), int(epson::Digitos(fim)))
                           : simecf::DocumentosPorData(e, epson::Data(inicio), epson::Data(fim));
            // An empty range is refused before GravaTexto is reached, so no file is written.
            if (docs.isEmpty())
                throw simecf::Recusa(Motivo::Arquivo, QStringLiteral("nenhum documento na faixa"));
            if (formato == 2)
                simecf::GravaTexto(base + QStringLiteral("_ESP.TXT"), simecf::MfdFormatada(e, docs));
            else
                simecf::GravaTexto(base + QStringLiteral("_CTP.txt"), simecf::Cat52(e, docs, epson::Data(inicio)));
        });
}
