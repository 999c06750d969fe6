<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>qdx::FrmMain</name>
    <message>
        <source> Config Manager </source>
        <translation>配置管理</translation>
    </message>
    <message>
        <source> Edit Config </source>
        <translation>编辑配置</translation>
    </message>
    <message>
        <source>Remote supervision</source>
        <translation>远程监控</translation>
    </message>
    <message>
        <source>Setup </source>
        <translation>安装</translation>
    </message>
    <message>
        <source>Adjust</source>
        <translation>校准</translation>
    </message>
    <message>
        <source>No serial port found. Map one with QDXTOOL_PORTS or in the [ports] group of %1.</source>
        <translation>未找到串口。请用 QDXTOOL_PORTS 或在 %1 的 [ports] 组中指定串口。</translation>
    </message>
    <message>
        <source>%1 opened; it could not be kept for the next run in %2: %3</source>
        <translation>%1 已打开，但无法记入 %2 以供下次运行使用：%3</translation>
    </message>
    <message>
        <source>The last read, write, load or save of the configuration</source>
        <translation>最近一次读取、写入、载入或保存配置</translation>
    </message>
</context>
<context>
    <name>qdx::SetupPage</name>
    <message>
        <source>Communications settings</source>
        <translation>通信设置</translation>
    </message>
    <message>
        <source>s</source>
        <translation>秒</translation>
    </message>
    <message>
        <source>COM port :</source>
        <translation>串口 :</translation>
    </message>
    <message>
        <source>Time_out :</source>
        <translation>超时 :</translation>
    </message>
    <message>
        <source>Baud rate :</source>
        <translation>波特率 :</translation>
    </message>
    <message>
        <source>Data Bit :</source>
        <translation>数据位 :</translation>
    </message>
    <message>
        <source>Parity bit :</source>
        <translation>校验位 :</translation>
    </message>
    <message>
        <source>No</source>
        <translation>无</translation>
    </message>
    <message>
        <source>Stop bit :</source>
        <translation>停止位 :</translation>
    </message>
    <message>
        <source>Security settings</source>
        <translation>安全设置</translation>
    </message>
    <message>
        <source>Change password</source>
        <translation>修改密码</translation>
    </message>
    <message>
        <source>Operator</source>
        <translation>操作员</translation>
    </message>
    <message>
        <source>Technician</source>
        <translation>技术员</translation>
    </message>
    <message>
        <source>Engineer</source>
        <translation>工程师</translation>
    </message>
    <message>
        <source>%1 (held by another program)</source>
        <translation>%1（被其他程序占用）</translation>
    </message>
</context>
<context>
    <name>qdx::ToolSession</name>
    <message>
        <source>%1 was not opened: the operator level has no settings editor</source>
        <translation>未打开 %1：操作员级别没有设置编辑器</translation>
    </message>
</context>
</TS>
