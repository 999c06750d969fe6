<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>LinkStatistics</name>
    <message>
        <source>Polls %1 ✔ %2 ✘ │ Transactions %3 ✔ %4 ✘ │ Time-outs %5 │ Check %6 │ Length %7 │ %8</source>
        <translation>轮询 %1 ✔ %2 ✘ │ 通信 %3 ✔ %4 ✘ │ 超时 %5 │ 校验 %6 │ 长度 %7 │ %8</translation>
    </message>
    <message>
        <source>Good polls</source>
        <translation>成功轮询</translation>
    </message>
    <message>
        <source>Failed polls</source>
        <translation>失败轮询</translation>
    </message>
    <message>
        <source>Good transactions</source>
        <translation>成功通信</translation>
    </message>
    <message>
        <source>Failed transactions</source>
        <translation>失败通信</translation>
    </message>
    <message>
        <source>Time-outs</source>
        <translation>超时</translation>
    </message>
    <message>
        <source>Check-byte errors</source>
        <translation>校验码错误</translation>
    </message>
    <message>
        <source>Wrong lengths</source>
        <translation>长度错误</translation>
    </message>
    <message>
        <source>Exception replies</source>
        <translation>异常应答</translation>
    </message>
    <message>
        <source>Replies to other requests</source>
        <translation>答非所问的应答</translation>
    </message>
    <message>
        <source>Not sent (port closed)</source>
        <translation>未发送（串口已关闭）</translation>
    </message>
    <message>
        <source>Bytes thrown away</source>
        <translation>丢弃的字节</translation>
    </message>
    <message>
        <source>Last round trip</source>
        <translation>最近往返时间</translation>
    </message>
    <message>
        <source>Average round trip</source>
        <translation>平均往返时间</translation>
    </message>
    <message>
        <source>No port opened yet</source>
        <translation>尚未打开串口</translation>
    </message>
    <message>
        <source>Since %1 was opened at %2</source>
        <translation>自 %2 打开 %1 以来</translation>
    </message>
    <message>
        <source>Since the window opened</source>
        <translation>自窗口打开以来</translation>
    </message>
    <message>
        <source>Link statistics of %1:</source>
        <translation>%1 的通信统计：</translation>
    </message>
    <message>
        <source>Link statistics of %1 (%2):</source>
        <translation>%1（%2）的通信统计：</translation>
    </message>
</context>
<context>
    <name>TrafficDecoder</name>
    <message>
        <source>illegal function</source>
        <translation>非法功能</translation>
    </message>
    <message>
        <source>illegal data address</source>
        <translation>非法数据地址</translation>
    </message>
    <message>
        <source>illegal data value</source>
        <translation>非法数据值</translation>
    </message>
    <message>
        <source>server device failure</source>
        <translation>从站设备故障</translation>
    </message>
    <message>
        <source>acknowledge</source>
        <translation>已确认</translation>
    </message>
    <message>
        <source>server device busy</source>
        <translation>从站设备忙</translation>
    </message>
    <message>
        <source>memory parity error</source>
        <translation>存储奇偶校验错误</translation>
    </message>
    <message>
        <source>gateway path unavailable</source>
        <translation>网关路径不可用</translation>
    </message>
    <message>
        <source>gateway target device failed to respond</source>
        <translation>网关目标设备无响应</translation>
    </message>
    <message>
        <source>unknown exception</source>
        <translation>未知异常</translation>
    </message>
    <message>
        <source>%1 bytes, not a request frame</source>
        <translation>%1 字节，不是请求帧</translation>
    </message>
    <message>
        <source>read coils %1–%2 (%3)</source>
        <translation>读线圈 %1–%2（%3）</translation>
    </message>
    <message>
        <source>read inputs %1–%2 (%3)</source>
        <translation>读输入 %1–%2（%3）</translation>
    </message>
    <message>
        <source>read holding registers %1–%2 (%3)</source>
        <translation>读保持寄存器 %1–%2（%3）</translation>
    </message>
    <message>
        <source>read input registers %1–%2 (%3)</source>
        <translation>读输入寄存器 %1–%2（%3）</translation>
    </message>
    <message>
        <source>write coil %1, value %2</source>
        <translation>写线圈 %1，值 %2</translation>
    </message>
    <message>
        <source>write register %1 = %2</source>
        <translation>写寄存器 %1 = %2</translation>
    </message>
    <message>
        <source>function %1</source>
        <translation>功能码 %1</translation>
    </message>
    <message>
        <source>slave %1</source>
        <translation>从站 %1</translation>
    </message>
    <message>
        <source>wrong check bytes (%1 expected)</source>
        <translation>校验码错误（应为 %1）</translation>
    </message>
    <message>
        <source>nothing</source>
        <translation>无</translation>
    </message>
    <message>
        <source>exception %1, %2</source>
        <translation>异常 %1，%2</translation>
    </message>
    <message>
        <source>%1 more bytes after it</source>
        <translation>其后另有 %1 字节</translation>
    </message>
    <message>
        <source>%1 of %2 bytes</source>
        <translation>%2 字节中只收到 %1 字节</translation>
    </message>
    <message>
        <source>%1 bytes, %2 expected</source>
        <translation>收到 %1 字节，应为 %2 字节</translation>
    </message>
    <message>
        <source>a reply to another request (slave %1, function %2)</source>
        <translation>其他请求的应答（从站 %1，功能码 %2）</translation>
    </message>
    <message>
        <source>byte count %1 for %2 data bytes</source>
        <translation>字节数 %1，数据却有 %2 字节</translation>
    </message>
    <message>
        <source>1 bit</source>
        <translation>1 位</translation>
    </message>
    <message>
        <source>%1 bits</source>
        <translation>%1 位</translation>
    </message>
    <message>
        <source>none set</source>
        <translation>无置位</translation>
    </message>
    <message>
        <source>set: %1</source>
        <translation>置位：%1</translation>
    </message>
    <message>
        <source>1 register</source>
        <translation>1 个寄存器</translation>
    </message>
    <message>
        <source>%1 registers</source>
        <translation>%1 个寄存器</translation>
    </message>
    <message>
        <source>the echo of %1 = %2, not %3 = %4</source>
        <translation>回送为 %1 = %2，而非 %3 = %4</translation>
    </message>
    <message>
        <source>echo: coil %1, value %2</source>
        <translation>回送：线圈 %1，值 %2</translation>
    </message>
    <message>
        <source>echo: register %1 = %2</source>
        <translation>回送：寄存器 %1 = %2</translation>
    </message>
    <message>
        <source>check OK</source>
        <translation>校验正确</translation>
    </message>
</context>
<context>
    <name>qdx::LinkTap</name>
    <message>
        <source>%1 opened, 9600 baud, 8 data bits, no parity, 2 stop bits</source>
        <translation>%1 已打开，9600 波特，8 数据位，无校验，2 停止位</translation>
    </message>
    <message>
        <source>1 byte nobody asked for, thrown away</source>
        <translation>1 个未请求的字节，已丢弃</translation>
    </message>
    <message>
        <source>%1 bytes nobody asked for, thrown away</source>
        <translation>%1 个未请求的字节，已丢弃</translation>
    </message>
    <message>
        <source>not sent: the port is closed</source>
        <translation>未发送：串口已关闭</translation>
    </message>
    <message>
        <source>time-out: no reply within %1 s</source>
        <translation>超时：%1 秒内无应答</translation>
    </message>
    <message>
        <source>time-out: %1 of %2 bytes within %3 s</source>
        <translation>超时：%3 秒内只收到 %2 字节中的 %1 字节</translation>
    </message>
</context>
</TS>
