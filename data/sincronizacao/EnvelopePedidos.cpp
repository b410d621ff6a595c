/*
 * Builds the SOAP request as a table of text lines, then joins them into one UTF-8 byte array that
 * is ready to post.
 */
#include "data/sincronizacao/EnvelopePedidos.h"

QByteArray EnvelopePedidosPendentes(const QString& empresa)
{
    const QString codificacao = QStringLiteral("\"http://schemas.xmlsoap.org/soap/encoding/\"");
    // The company is joined with + and not passed through .arg, so a % in it is never read as a
    // placeholder; A&B goes out as A&amp;B. The operation name opens and closes the NS1 element,
    // so both lines take it from kOperacaoPedidos.
    const QString linhas[] = {
        QStringLiteral("<?xml version=\"1.0\"?>"),
        QStringLiteral("<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\""),
        QStringLiteral("\txmlns:xsd=\"http://www.w3.org/2001/XMLSchema\""),
        QStringLiteral("\txmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""),
        QStringLiteral("\txmlns:SOAP-ENC=") + codificacao + QStringLiteral(">"),
        QStringLiteral("\t<SOAP-ENV:Body SOAP-ENV:encodingStyle=") + codificacao + QStringLiteral(">"),
        QStringLiteral("\t\t<NS1:%1 xmlns:NS1=\"%2\">")
            .arg(QLatin1String(kOperacaoPedidos), QLatin1String(kNamespacePedidos)),
        QStringLiteral("\t\t\t<VFEmpresa xsi:type=\"xsd:string\">") + empresa.toHtmlEscaped()
            + QStringLiteral("</VFEmpresa>"),
        QStringLiteral("\t\t</NS1:%1>").arg(QLatin1String(kOperacaoPedidos)),
        QStringLiteral("\t</SOAP-ENV:Body>"),
        QStringLiteral("</SOAP-ENV:Envelope>"),
    };
    QByteArray envelope;
    for (const QString& linha : linhas)
        envelope += linha.toUtf8() + "\r\n";
    return envelope;
}
