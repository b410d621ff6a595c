#pragma once
// The sale synchronisation run as the closing runs it (the shared routines' SincronizaVendas
// with the program's factory) on a base folder of the test's own, against the order
// service's test peer on 127.0.0.1. Every message is scripted (none is expected), and the
// step log is read back without its date and time.
#include "core/config/Contexto.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "data/sincronizacao/FabricaSincronizacao.h"
#include "harness/BaseFolder.h"
#include "harness/Espera.h"
#include "harness/MessageScript.h"
#include "platform/CodePage.h"
#include "standins/servidorhttp/ServidorHttp.h"

#include <QtCore/QFile>
#include <QtCore/QStringList>
#include <gtest/gtest.h>

namespace teste_sincroniza {

// The golden envelope, typed from the service's description of it: eleven CR LF lines.
inline QByteArray Envelope(const QByteArray& empresa)
{
    return "<?xml version=\"1.0\"?>\r\n"
           "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\"\r\n"
           "\txmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"\r\n"
           "\txmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"\r\n"
           "\txmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/\">\r\n"
           "\t<SOAP-ENV:Body SOAP-ENV:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\">\r\n"
           "\t\t<NS1:PEnviaPedidosPendentes xmlns:NS1=\"urn:NotificacaoTIMIntf-INotificacaoTIM\">\r\n"
           "\t\t\t<VFEmpresa xsi:type=\"xsd:string\">"
           + empresa
           + "</VFEmpresa>\r\n"
             "\t\t</NS1:PEnviaPedidosPendentes>\r\n"
             "\t</SOAP-ENV:Body>\r\n"
             "</SOAP-ENV:Envelope>\r\n";
}

inline constexpr const char* kAcaoPadrao = "\"urn:NotificacaoTIMIntf-INotificacaoTIM#PEnviaPedidosPendentes\"";

// A description with a decoy port first, so only the port PDVInternet.Ini names is taken.
// acao empty leaves the soap:operation without a soapAction.
inline QByteArray Descricao(const QString& endereco, const QString& acao)
{
    const QString operacao = acao.isEmpty()
                                 ? QStringLiteral("<soap:operation style=\"rpc\"/>")
                                 : QStringLiteral("<soap:operation soapAction=\"%1\" style=\"rpc\"/>").arg(acao);
    return QStringLiteral("<?xml version=\"1.0\"?>\n"
                          "<definitions xmlns=\"http://schemas.xmlsoap.org/wsdl/\" "
                          "xmlns:soap=\"http://schemas.xmlsoap.org/wsdl/soap/\"\n"
                          "    xmlns:tns=\"http://tempuri.org/\" name=\"INotificacaoTIMservice\" "
                          "targetNamespace=\"http://tempuri.org/\">\n"
                          "  <portType name=\"INotificacaoTIM\">\n"
                          "    <operation name=\"PEnviaPedidosPendentes\"><input "
                          "message=\"tns:PEnviaPedidosPendentes0Request\"/></operation>\n"
                          "  </portType>\n"
                          "  <binding name=\"INotificacaoTIMbinding\" type=\"tns:INotificacaoTIM\">\n"
                          "    <soap:binding style=\"rpc\" transport=\"http://schemas.xmlsoap.org/soap/http\"/>\n"
                          "    <operation name=\"PEnviaTodosPedidosPendentes\"><soap:operation "
                          "soapAction=\"urn:outra\"/></operation>\n"
                          "    <operation name=\"PEnviaPedidosPendentes\">%1</operation>\n"
                          "  </binding>\n"
                          "  <service name=\"INotificacaoTIMservice\">\n"
                          "    <port name=\"Antiga\" binding=\"tns:INotificacaoTIMbinding\"><soap:address "
                          "location=\"http://127.0.0.1:%2/antiga\"/></port>\n"
                          "    <port name=\"INotificacaoTIMPort\" binding=\"tns:INotificacaoTIMbinding\">\n"
                          "      <soap:address location=\"%3\"/>\n"
                          "    </port>\n"
                          "  </service>\n"
                          "</definitions>\n")
        .arg(operacao)
        .arg(httpsim::PortaFechada())
        .arg(endereco)
        .toUtf8();
}

class SincronizaVendasTeste : public ::testing::Test {
protected:
    ~SincronizaVendasTeste() override { Contexto().Libera(); }

    // VorpaneECF.Ini with the log on and the [PROJETO_TIM] lines given; the settings object
    // and the shared routines are made from it, with synchronisation on.
    void Configura(const QString& projetoTim, const TemposHttp& tempos = {})
    {
        pasta.WriteIni(QStringLiteral("VorpaneECF.Ini"),
                       QStringLiteral("[LOCALCONFIG]\nLOG=SIM\n[PROJETO_TIM]\n") + projetoTim);
        Contexto().InstalaFuncoes(CriaFuncoesVorpane());
        Contexto().InstalaParamsEcf(std::make_unique<TParamsEcf>());
        ParamsEcf()->ParamEcf.SincronizarVenda = true;
        Funcoes()->DefineFabricaSincronizacao(
            [tempos](bool usaProxy) { return CriaSincronizaVendas(usaProxy, tempos); });
    }
    // The proxy client through the peer, to the service address on a closed port of this
    // machine: only the proxy is ever reached.
    void ConfiguraProxy(const QString& empresa, int portaProxy, const TemposHttp& tempos = {})
    {
        Configura(QStringLiteral("EMPRESAURL=%1\nPROXY=127.0.0.1\nPORTAPROXY=%2\nUSUARIOPROXY=caixa\n"
                                 "SENHAPROXY=s3nh@:x\nSOAP=%3")
                      .arg(empresa)
                      .arg(portaProxy)
                      .arg(EnderecoSoap()),
                  tempos);
    }
    // The client that reads the description, with the proxy's other settings present.
    void ConfiguraDescricao(const QString& empresa, const QString& wsdl, const TemposHttp& tempos = {})
    {
        pasta.WriteIni(
            QStringLiteral("PDVInternet.Ini"),
            QStringLiteral("[SERVICO_PEDIDOS]\nWSDL=%1\nSERVICE=INotificacaoTIMservice\nPORT=INotificacaoTIMPort")
                .arg(wsdl));
        Configura(QStringLiteral("EMPRESAURL=%1\nPROXY=\nPORTAPROXY=3128\nUSUARIOPROXY=caixa\nSENHAPROXY=s3nh@:x")
                      .arg(empresa),
                  tempos);
    }
    QString EnderecoSoap() const
    {
        return QStringLiteral("http://127.0.0.1:%1/soap/INotificacaoTIM").arg(portaServico_);
    }

    QStringList Log() const
    {
        QStringList linhas;
        if (!QFile::exists(pasta.Path(QStringLiteral("VORPANEECF.LOG"))))
            return linhas;
        const QString texto = plataforma::DeCp1252(pasta.ReadBytes(QStringLiteral("VORPANEECF.LOG")));
        for (const QString& linha : texto.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            linhas << linha.mid(18); // "dd/mm/yy hh:mm:ss "
        return linhas;
    }
    bool AguardaLog(qsizetype linhas) const
    {
        return AguardaCondicao([&] { return Log().size() >= linhas; });
    }

    TempBaseFolder pasta;
    MessageScript mensagens;
    httpsim::ServidorHttp peer;

private:
    int portaServico_ = httpsim::PortaFechada();
};

} // namespace teste_sincroniza
